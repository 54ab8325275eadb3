#include "ui/ClickPlayer.h"

#include <QtEndian>
#include <algorithm>

#include "ui/PulseLibrary.h"
#include "ui/WaveFile.h"

namespace {

// What the server holds ahead of the sound heard: a restarted click is heard
// about this much later.
constexpr int kLatencyMs = 40;
// One write: the output thread looks for a restart between writes.
constexpr int kChunkMs = 5;
// How long the stream stays open after a click has ended, so that the
// clicks of a move and of the reply that follows share one stream; then it
// is closed and the idle program keeps no stream.
constexpr int kIdleCloseMs = 2000;

pa_simple* OpenStream(const PulseLibrary& pa, int rate) {
  pa_sample_spec format{};
  format.format = PA_SAMPLE_S16LE;
  format.rate = static_cast<uint32_t>(rate);
  format.channels = 1;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(pa->usec_to_bytes(kLatencyMs * 1000ULL, &format));
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);
  return pa->simple_new(nullptr, "Ranvel", PA_STREAM_PLAYBACK, nullptr, "click", &format, nullptr,
                        &attr, nullptr);
}

}  // namespace

ClickPlayer::ClickPlayer(const QByteArray& wave) {
  const PcmSound sound = DecodePcmWave(wave);
  if (sound.rate <= 0 || sound.samples.isEmpty()) return;
  samples_.resize(static_cast<size_t>(sound.samples.size() / 2));
  for (size_t i = 0; i < samples_.size(); ++i)
    samples_[i] = qFromLittleEndian<qint16>(sound.samples.constData() + 2 * i);
  rate_ = sound.rate;
  thread_ = std::thread([this] { Run(); });
}

ClickPlayer::~ClickPlayer() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ClickPlayer::Play() {
  if (!isValid()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    restart_ = true;
  }
  wake_.notify_one();
}

void ClickPlayer::Run() {
  const size_t chunk = static_cast<size_t>(rate_) * kChunkMs / 1000;
  const size_t idleClose = static_cast<size_t>(rate_) * kIdleCloseMs / 1000;
  // The click rests a little below zero: the silence around it holds that
  // level, so its start and end make no step.
  const short rest = samples_.front();
  std::vector<short> buffer(chunk);
  PulseLibrary pulse;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return restart_ || quit_; });
      if (quit_) return;
    }
    // The libraries are opened at the first click and stay open.
    pa_simple* stream = pulse.Open() ? OpenStream(pulse, rate_) : nullptr;
    if (!stream) {
      std::lock_guard<std::mutex> lock(mutex_);
      restart_ = false;  // no server: this click is lost
      continue;
    }
    size_t position = samples_.size(), silent = 0;
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) break;
        if (restart_) {
          restart_ = false;
          position = 0;
          silent = 0;
        }
      }
      if (position >= samples_.size() && silent >= idleClose) break;
      for (short& s : buffer) {
        if (position < samples_.size()) {
          s = samples_[position++];
        } else {
          s = rest;
          ++silent;
        }
      }
      // Blocks while the server's buffer is full: this paces the loop.
      if (pulse->simple_write(stream, buffer.data(), buffer.size() * sizeof(short), nullptr) < 0)
        break;
    }
    pulse->simple_free(stream);
  }
}
