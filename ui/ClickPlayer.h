// The click of every disc placed or turned. The animations block the
// user-interface thread with plain sleeps between their frames, so the click
// goes to the sound server from a thread of its own: nothing of it waits for
// the window's event loop. Each click is handed to the server whole, so a
// busy machine can delay a click a little but never break one up.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class ClickPlayer {
 public:
  // wave: a RIFF WAVE file in memory (8- or 16-bit PCM). The output thread
  // starts at once and connects to the sound server, then waits for Play().
  explicit ClickPlayer(const QByteArray& wave);
  ~ClickPlayer();
  ClickPlayer(const ClickPlayer&) = delete;
  ClickPlayer& operator=(const ClickPlayer&) = delete;

  // Starts the click from its beginning, cutting off one still sounding.
  // Returns at once; made for the user-interface thread, which then sleeps.
  // A click that can't be played (no server, no device) is silently lost.
  void Play();

  // Whether the wave could be decoded; Play() does nothing otherwise.
  bool isValid() const { return rate_ > 0; }

 private:
  void Run();  // the output thread

  std::vector<short> samples_;
  int rate_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool restart_ = false;  // guarded by mutex_
  bool quit_ = false;     // guarded by mutex_
  std::thread thread_;
};
