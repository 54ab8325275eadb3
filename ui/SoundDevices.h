// Whether the machine has a sound output, asked of the sound server itself:
// the media system (and the GStreamer it loads) isn't needed to know it.
#pragma once

// True when the PulseAudio server (or another server speaking its protocol)
// can be reached and lists at least one output; starts no server. Asks on
// the calling thread and gives the server at most timeoutMs to answer; a
// server that doesn't answer in time counts as none. The first call loads
// PulseAudio's client libraries (PulseLibrary.h) into the process for good.
bool HasSoundOutput(int timeoutMs = 3000);
