/*
 * Opens libpulse at run time and fills the table of functions that callers reach through
 * operator->. Open() is all or nothing: it looks the names up one after another, and a missing
 * library or name leads to Close(), which empties the table and drops the handle. The handle alone
 * decides whether the library counts as open.
 */
#include "ui/PulseLibrary.h"

#include <dlfcn.h>

namespace {

// Points f at the function name of library; false when it is missing.
template <typename F>
bool Find(void* library, const char* name, F& f) {
  // F comes from the table's field, so nothing checks that name belongs to that field: the two
  // must be kept in step by hand.
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

}  // namespace

PulseLibrary::~PulseLibrary() { Close(); }

bool PulseLibrary::Open() {
  if (isOpen()) return true;
  // The soname of the library's stable interface.
  pulse_ = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
  // The chain stops at the first missing name. Pointers found before it stay in f_ until Close()
  // clears them.
  const bool found = pulse_ && Find(pulse_, "pa_mainloop_new", f_.mainloop_new) &&
                     Find(pulse_, "pa_mainloop_get_api", f_.mainloop_get_api) &&
                     Find(pulse_, "pa_mainloop_prepare", f_.mainloop_prepare) &&
                     Find(pulse_, "pa_mainloop_poll", f_.mainloop_poll) &&
                     Find(pulse_, "pa_mainloop_dispatch", f_.mainloop_dispatch) &&
                     Find(pulse_, "pa_mainloop_free", f_.mainloop_free) &&
                     Find(pulse_, "pa_context_new", f_.context_new) &&
                     Find(pulse_, "pa_context_connect", f_.context_connect) &&
                     Find(pulse_, "pa_context_get_state", f_.context_get_state) &&
                     Find(pulse_, "pa_context_get_sink_info_list", f_.context_get_sink_info_list) &&
                     Find(pulse_, "pa_context_disconnect", f_.context_disconnect) &&
                     Find(pulse_, "pa_context_unref", f_.context_unref) &&
                     Find(pulse_, "pa_operation_unref", f_.operation_unref) &&
                     Find(pulse_, "pa_usec_to_bytes", f_.usec_to_bytes) &&
                     Find(pulse_, "pa_stream_new", f_.stream_new) &&
                     Find(pulse_, "pa_stream_connect_playback", f_.stream_connect_playback) &&
                     Find(pulse_, "pa_stream_get_state", f_.stream_get_state) &&
                     Find(pulse_, "pa_stream_write", f_.stream_write) &&
                     Find(pulse_, "pa_stream_cork", f_.stream_cork) &&
                     Find(pulse_, "pa_stream_disconnect", f_.stream_disconnect) &&
                     Find(pulse_, "pa_stream_unref", f_.stream_unref);
  if (!found) Close();
  return found;
}

// Works from a half-filled table, an open library or none, and may run twice: the handle set to
// null keeps the destructor from closing it again and lets Open() start anew.
void PulseLibrary::Close() {
  f_ = PulseFunctions{};
  if (pulse_) dlclose(pulse_);
  pulse_ = nullptr;
}
