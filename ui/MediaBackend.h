// The media system behind the media player bar (Qt Multimedia, and through it
// GStreamer and the sound server's client) lives in a library of its own,
// libranvel_media, which the program loads only when the bar opens after the
// first paint: the window shows without it, and a machine without a sound
// device never loads it.
#pragma once

#include <QString>

class QMediaPlayer;
class QObject;

// What the bar asks of the media system.
struct MediaBackend {
  // A media player with an audio output on the default device, both owned
  // by parent.
  QMediaPlayer* (*createPlayer)(QObject* parent);
  // OpenMediaFile() below.
  QString (*open)(QMediaPlayer& player, const QString& path, int timeoutMs);
  // Plays the file from where it stands; a stopped player loads path afresh
  // and plays it from its start.
  void (*play)(QMediaPlayer& player, const QString& path);
  void (*pause)(QMediaPlayer& player);
  void (*stop)(QMediaPlayer& player);
};

// Loads libranvel_media (once: beside the program, where it is installed,
// or already linked) and returns its functions; nullptr, with the loader's
// reason in *error, when it can't be loaded.
const MediaBackend* LoadMediaBackend(QString* error);

// Loads path into player and waits, running a local event loop for at most
// timeoutMs, until it has loaded (returns an empty text) or failed (returns
// the media system's error text, "原因不明のエラー" when it has none; also
// when the time runs out with no answer). In libranvel_media.
QString OpenMediaFile(QMediaPlayer& player, const QString& path, int timeoutMs);

// The text shown for a multimedia failure: the system's own text, or
// "原因不明のエラー" (cause unknown) when it is empty.
inline QString MediaErrorText(const QString& systemText) {
  return systemText.isEmpty() ? QStringLiteral("原因不明のエラー") : systemText;
}
