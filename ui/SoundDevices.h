// Whether the machine has a sound output, asked of the sound server itself:
// the media system (and the GStreamer it loads) isn't needed to know it, so
// start-up doesn't pay for loading it before the window shows.
#pragma once

// True when the PulseAudio server (or a server speaking its protocol) can be
// reached and lists at least one output. Waits at most timeoutMs; starts
// no server.
bool HasSoundOutput(int timeoutMs = 3000);
