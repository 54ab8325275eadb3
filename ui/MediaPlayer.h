// The main window's media player bar over one sound file.
#pragma once

#include <QString>
#include <QWidget>

class QMediaPlayer;
struct MediaBackend;
class QToolButton;

// The media player bar: nine buttons (play, pause, stop, next, previous,
// step, back, record, eject) over a media player for one sound file. Open()
// loads the file; the buttons the player can serve for it (play, pause,
// stop) are enabled only once it has loaded, the others stay inactive.
class TMediaPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit TMediaPlayer(QWidget* parent = nullptr);

  void setFileName(const QString& fileName) { fileName_ = fileName; }
  QString fileName() const { return fileName_; }
  // Loads the media system (MediaBackend.h) and the file, and waits (at most
  // timeoutMs, taking no user input) until the media system has either
  // loaded it or given up. Throws std::runtime_error with a Japanese message
  // naming the file and the media system's error text, or "原因不明のエラー"
  // when it gives none.
  void Open(int timeoutMs = 10000);
  bool isOpen() const { return open_; }
  // The play button: plays the file from where it stands, from its start
  // when stopped.
  void Play();
  QMediaPlayer* player() const { return player_; }
  QToolButton* button(int index) const { return buttons_[index]; }

  static constexpr int kButtonCount = 9;

 private:
  QString fileName_;
  bool open_ = false;
  const MediaBackend* media_ = nullptr;
  QMediaPlayer* player_ = nullptr;
  QToolButton* buttons_[kButtonCount] = {};
};
