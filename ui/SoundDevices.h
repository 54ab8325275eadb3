// Whether the machine has a sound output, asked of the sound server itself:
// the media system (and the GStreamer it loads) isn't needed to know it, so
// start-up doesn't pay for loading it before the window shows.
#pragma once

// Starts asking in a child process of its own, while the program goes on
// building its window; HasSoundOutput() then takes the answer. PulseAudio's
// client libraries can't be unloaded once loaded, so the window shows
// without them; the click and the media player bar load them when they
// need them. Call it at the start of main(), before any thread exists.
void StartSoundOutputQuery(int timeoutMs = 3000);

// True when the PulseAudio server (or a server speaking its protocol) can be
// reached and lists at least one output. Waits at most timeoutMs; starts
// no server. Takes the answer of StartSoundOutputQuery() when it was called,
// and asks in this process otherwise.
bool HasSoundOutput(int timeoutMs = 3000);
