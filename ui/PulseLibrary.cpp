#include "ui/PulseLibrary.h"

#include <dlfcn.h>

namespace {

// Points f at the function name of library; false when it is missing.
template <typename F>
bool Find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

}  // namespace

PulseLibrary::~PulseLibrary() { Close(); }

bool PulseLibrary::Open() {
  if (isOpen()) return true;
  // The sonames of the libraries' stable interface.
  pulse_ = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
  simple_ = pulse_ ? dlopen("libpulse-simple.so.0", RTLD_LAZY | RTLD_LOCAL) : nullptr;
  const bool found = simple_ && Find(pulse_, "pa_mainloop_new", f_.mainloop_new) &&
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
                     Find(simple_, "pa_simple_new", f_.simple_new) &&
                     Find(simple_, "pa_simple_write", f_.simple_write) &&
                     Find(simple_, "pa_simple_free", f_.simple_free);
  if (!found) Close();
  return found;
}

void PulseLibrary::Close() {
  f_ = PulseFunctions{};
  if (simple_) dlclose(simple_);
  if (pulse_) dlclose(pulse_);
  simple_ = pulse_ = nullptr;
}
