// PulseAudio's client library, opened at run time instead of linked: it
// brings a dozen codec libraries with it, which the window doesn't need to
// show, and a machine without it runs the game silently. The sound-device
// query opens it (SoundDevices.h), after the first paint unless "Sok.wav"
// can't be used; the click's output thread when it starts.
#pragma once

#include <pulse/pulseaudio.h>

// The functions of libpulse the program calls.
struct PulseFunctions {
  decltype(&pa_mainloop_new) mainloop_new = nullptr;
  decltype(&pa_mainloop_get_api) mainloop_get_api = nullptr;
  decltype(&pa_mainloop_prepare) mainloop_prepare = nullptr;
  decltype(&pa_mainloop_poll) mainloop_poll = nullptr;
  decltype(&pa_mainloop_dispatch) mainloop_dispatch = nullptr;
  decltype(&pa_mainloop_free) mainloop_free = nullptr;
  decltype(&pa_context_new) context_new = nullptr;
  decltype(&pa_context_connect) context_connect = nullptr;
  decltype(&pa_context_get_state) context_get_state = nullptr;
  decltype(&pa_context_get_sink_info_list) context_get_sink_info_list = nullptr;
  decltype(&pa_context_disconnect) context_disconnect = nullptr;
  decltype(&pa_context_unref) context_unref = nullptr;
  decltype(&pa_operation_unref) operation_unref = nullptr;
  decltype(&pa_usec_to_bytes) usec_to_bytes = nullptr;
  decltype(&pa_stream_new) stream_new = nullptr;
  decltype(&pa_stream_connect_playback) stream_connect_playback = nullptr;
  decltype(&pa_stream_get_state) stream_get_state = nullptr;
  decltype(&pa_stream_write) stream_write = nullptr;
  decltype(&pa_stream_cork) stream_cork = nullptr;
  decltype(&pa_stream_disconnect) stream_disconnect = nullptr;
  decltype(&pa_stream_unref) stream_unref = nullptr;
};

// The library, open from Open(). Closing it only drops this handle: the
// library stays mapped in the process for good.
class PulseLibrary {
 public:
  PulseLibrary() = default;
  ~PulseLibrary();
  PulseLibrary(const PulseLibrary&) = delete;
  PulseLibrary& operator=(const PulseLibrary&) = delete;

  // Opens the library and finds every function. False, with nothing left
  // open, when the library or a function is missing (no PulseAudio client
  // installed: the same as no sound server).
  bool Open();
  bool isOpen() const { return pulse_ != nullptr; }
  // The functions; all null unless open.
  const PulseFunctions* operator->() const { return &f_; }

 private:
  void Close();

  PulseFunctions f_;
  void* pulse_ = nullptr;
};
