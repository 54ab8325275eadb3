/*
 * Runs a PulseAudio main loop by hand on the calling thread: it connects, requests the sink list
 * once the context is ready, and lets OnSink record the replies in a Query on HasSoundOutput's
 * stack until the list ends, something fails or time runs out.
 */
#include "ui/SoundDevices.h"

#include <chrono>

#include "ui/PulseLibrary.h"

namespace {

struct Query {
  bool failed = false;
  bool done = false;
  int sinks = 0;
};

// Called once per sink with eol 0, then a last time with eol positive at the list's end or
// negative on error: two sinks make three calls.
void OnSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* q = static_cast<Query*>(data);
  if (eol < 0) q->failed = true;
  if (eol != 0) {
    q->done = true;
    return;
  }
  if (info) ++q->sinks;
}

}  // namespace

bool HasSoundOutput(int timeoutMs) {
  PulseLibrary pa;
  if (!pa.Open()) return false;
  pa_mainloop* loop = pa->mainloop_new();
  if (!loop) return false;
  pa_context* context = pa->context_new(pa->mainloop_get_api(loop), "Ranvel");
  Query q;
  if (!context || pa->context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    q.failed = true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool asked = false;
  while (!q.failed && !q.done && std::chrono::steady_clock::now() < deadline) {
    const pa_context_state_t state = pa->context_get_state(context);
    if (!PA_CONTEXT_IS_GOOD(state)) {
      q.failed = true;
      break;
    }
    if (state == PA_CONTEXT_READY && !asked) {
      pa_operation* op = pa->context_get_sink_info_list(context, OnSink, &q);
      if (!op) {
        q.failed = true;
        break;
      }
      // Releasing the handle doesn't cancel the request; OnSink still runs from mainloop_dispatch.
      pa->operation_unref(op);
      asked = true;
    }
    // Waits for the server at most 50 ms at a time, so the deadline holds.
    pa->mainloop_prepare(loop, 50 * 1000);
    pa->mainloop_poll(loop);
    pa->mainloop_dispatch(loop);
  }
  if (context) {
    pa->context_disconnect(context);
    pa->context_unref(context);
  }
  pa->mainloop_free(loop);
  // After a timeout done is still false, so a partly received list gives false.
  return !q.failed && q.done && q.sinks > 0;
}
