// Whether the machine has a sound output, asked of the sound server itself:
// the media system (and the GStreamer it loads) isn't needed to know it, so
// start-up doesn't pay for loading it before the window shows.
#pragma once

// Starts asking on a thread of its own and returns at once; the program goes
// on building its window, and HasSoundOutput() takes the answer. Loading
// PulseAudio's client libraries and the exchange with the server then run
// beside the toolkit's start instead of on the main thread. A second call
// while an answer is pending does nothing.
void StartSoundOutputQuery(int timeoutMs = 3000);

// True when the PulseAudio server (or another server speaking its protocol)
// can be reached and lists at least one output; starts no server. Takes the
// answer of StartSoundOutputQuery() when one is pending, waiting for it,
// and otherwise asks on the calling thread. Either way the server is given
// at most timeoutMs (the query's own, when one was started) to answer; a
// server that doesn't answer in time counts as none.
bool HasSoundOutput(int timeoutMs = 3000);
