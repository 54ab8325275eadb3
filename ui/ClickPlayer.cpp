#include "ui/ClickPlayer.h"

#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <memory>

#include "ui/PulseLibrary.h"
#include "ui/WaveFile.h"

namespace {

// How much the sound device's own buffer holds ahead of what is heard. The
// device's share stays small so that a click is heard soon after it is
// asked for.
constexpr int kDeviceMs = 20;
// How long the stream keeps running after a click has ended, so that the
// clicks of a move and of the reply that follows don't each start it; then
// it is paused, and the sound device may sleep while the program is idle.
constexpr int kIdlePauseMs = 2000;

// How long the server may take to accept the connection and the stream.
constexpr int kConnectMs = 3000;

// One connection to the sound server with one playback stream, on a main
// loop that the caller's thread runs: a click goes out on the socket in
// the call that plays it, with no other thread to wait for. The stream
// starts paused.
class Output {
 public:
  // Connects and makes a stream for sounds of up to `bytes`; ready() tells
  // whether that worked within kConnectMs.
  Output(const PulseLibrary& pa, int rate, size_t bytes);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool ready() const { return ready_; }

  // Plays sound from its start at once, in place of what is left of the one
  // before, resuming a paused stream. The whole sound goes to the server in
  // this one call: from then on it plays to its end however late this
  // program's threads run. False when the connection is lost.
  bool Play(const short* sound, size_t bytes);
  // Pauses the stream until the next Play().
  void Pause();

 private:
  bool Connect(int rate, size_t bytes);
  // Handles what has come from the server and sends what is waiting to go,
  // without waiting for anything. False when the connection is lost.
  bool Exchange();
  // One turn of the loop, waiting for the server at most timeoutUs.
  int Turn(int timeoutUs);

  const PulseLibrary& pa_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool ready_ = false;
  bool paused_ = true;
};

Output::Output(const PulseLibrary& pa, int rate, size_t bytes) : pa_(pa) {
  loop_ = pa_->mainloop_new();
  ready_ = loop_ && Connect(rate, bytes);
}

int Output::Turn(int timeoutUs) {
  if (pa_->mainloop_prepare(loop_, timeoutUs) < 0 || pa_->mainloop_poll(loop_) < 0) return -1;
  return pa_->mainloop_dispatch(loop_);
}

bool Output::Connect(int rate, size_t bytes) {
  context_ = pa_->context_new(pa_->mainloop_get_api(loop_), "Ranvel");
  if (!context_ || pa_->context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectMs);
  // Turns the loop until done() or the deadline, 50 ms at most at a time.
  const auto waitFor = [&](auto done) {
    while (std::chrono::steady_clock::now() < deadline) {
      if (const int d = done(); d != 0) return d > 0;
      if (Turn(50 * 1000) < 0) return false;
    }
    return false;
  };
  const bool connected = waitFor([&] {
    const pa_context_state_t s = pa_->context_get_state(context_);
    return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
  });
  if (!connected) return false;
  pa_sample_spec format{};
  format.format = PA_SAMPLE_S16LE;
  format.rate = static_cast<uint32_t>(rate);
  format.channels = 1;
  stream_ = pa_->stream_new(context_, "click", &format, nullptr);
  if (!stream_) return false;
  // The server splits the stream's target length between the device's
  // buffer and the stream's queue, keeping twice the minimum request as a
  // margin; the device gets half of what the margin leaves. A minimum
  // request as large as the sound gives the queue room for all of it while
  // the device keeps its small share. Playback starts with the first
  // sample written.
  const auto device = static_cast<uint32_t>(pa_->usec_to_bytes(kDeviceMs * 1000ULL, &format));
  const auto sound = static_cast<uint32_t>(bytes);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.minreq = sound;
  attr.tlength = 2 * sound + 2 * device;
  attr.prebuf = sizeof(short);
  attr.fragsize = static_cast<uint32_t>(-1);
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
  if (pa_->stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
    return false;
  return waitFor([&] {
    const pa_stream_state_t s = pa_->stream_get_state(stream_);
    return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : -1;
  });
}

Output::~Output() {
  if (stream_) {
    pa_->stream_disconnect(stream_);
    pa_->stream_unref(stream_);
  }
  if (context_) {
    pa_->context_disconnect(context_);
    pa_->context_unref(context_);
  }
  if (loop_) pa_->mainloop_free(loop_);
}

bool Output::Exchange() {
  // A turn that handled something may have left more to do; a few are
  // plenty for a click.
  for (int turns = 0; turns < 8; ++turns) {
    const int handled = Turn(0);
    if (handled < 0) return false;
    if (handled == 0) break;
  }
  return PA_STREAM_IS_GOOD(pa_->stream_get_state(stream_));
}

bool Output::Play(const short* sound, size_t bytes) {
  if (!Exchange()) return false;
  // The server takes the requests in order: the stream runs again before
  // the sound arrives, and nothing here waits for its answer.
  if (paused_) {
    pa_operation* resume = pa_->stream_cork(stream_, 0, nullptr, nullptr);
    if (!resume) return false;
    pa_->operation_unref(resume);
    paused_ = false;
  }
  // Written where the server reads next: what was queued after that point
  // is replaced, so a restart is heard as soon as a first click.
  return pa_->stream_write(stream_, sound, bytes, nullptr, 0, PA_SEEK_RELATIVE_ON_READ) >= 0 &&
         Exchange();
}

void Output::Pause() {
  if (paused_ || !Exchange()) return;
  if (pa_operation* pause = pa_->stream_cork(stream_, 1, nullptr, nullptr)) {
    pa_->operation_unref(pause);
    paused_ = true;
    Exchange();
  }
}

}  // namespace

ClickPlayer::ClickPlayer(const QByteArray& wave) {
  const PcmSound sound = DecodePcmWave(wave);
  if (sound.rate <= 0 || sound.samples.isEmpty()) return;
  samples_.resize(static_cast<size_t>(sound.samples.size() / 2));
  for (size_t i = 0; i < samples_.size(); ++i)
    samples_[i] = qFromLittleEndian<qint16>(sound.samples.constData() + 2 * i);
  // The click rests a little off zero: it is moved to rest at zero, the
  // level of the silence around it, so that its start and end make no step.
  const int rest = samples_.front();
  for (short& v : samples_) v = static_cast<short>(std::clamp(v - rest, -32768, 32767));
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
  const size_t bytes = samples_.size() * sizeof(short);
  const auto idle = std::chrono::milliseconds(
      1000LL * static_cast<long long>(samples_.size()) / rate_ + kIdlePauseMs);
  PulseLibrary pulse;
  std::unique_ptr<Output> output;
  // Without a server nothing is kept, and a click tries again.
  const auto connect = [&] {
    if (!pulse.Open()) return;
    output = std::make_unique<Output>(pulse, rate_, bytes);
    if (!output->ready()) output.reset();
  };
  // Connected before the first click, so that no click waits for the
  // server: the connection is kept while the player lives.
  connect();
  bool sounding = false;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto asked = [this] { return restart_ || quit_; };
    if (!sounding) {
      wake_.wait(lock, asked);
    } else if (!wake_.wait_for(lock, idle, asked)) {
      sounding = false;
      lock.unlock();
      output->Pause();
      lock.lock();
      continue;
    }
    if (quit_) break;
    restart_ = false;
    lock.unlock();
    if (!output) connect();
    sounding = output && output->Play(samples_.data(), bytes);
    if (!sounding) output.reset();  // this click is lost
    lock.lock();
  }
  lock.unlock();
  output.reset();
}
