// libranvel_media: the media player bar's use of Qt Multimedia.
#include "ui/MediaBackend.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

QMediaPlayer* CreatePlayer(QObject* parent) {
  auto* player = new QMediaPlayer(parent);
  player->setAudioOutput(new QAudioOutput(player));
  return player;
}

void Play(QMediaPlayer& player, const QString& path) {
  // A pipeline left loaded and stopped for a while goes straight back to
  // paused when asked to play (its clock has run on without it): from the
  // stopped state, the file is loaded afresh first.
  if (player.playbackState() == QMediaPlayer::StoppedState) {
    player.setSource(QUrl());
    player.setSource(QUrl::fromLocalFile(path));
  }
  player.play();
}

void Pause(QMediaPlayer& player) { player.pause(); }
void Stop(QMediaPlayer& player) { player.stop(); }

const MediaBackend kBackend{CreatePlayer, OpenMediaFile, Play, Pause, Stop};

}  // namespace

// The library's entry, found by name by LoadMediaBackend().
extern "C" Q_DECL_EXPORT const MediaBackend* RanvelMediaBackend() { return &kBackend; }

QString OpenMediaFile(QMediaPlayer& player, const QString& path, int timeoutMs) {
  QEventLoop loop;
  bool done = false, loaded = false;
  QString error;
  auto onStatus = QObject::connect(
      &player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia) loaded = true;
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia) {
          done = true;
          loop.quit();
        }
      });
  auto onError = QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop,
                                  [&](QMediaPlayer::Error, const QString& text) {
                                    if (error.isEmpty()) error = text;
                                    done = true;
                                    loop.quit();
                                  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  player.setSource(QUrl::fromLocalFile(path));
  // The window may already show: a click meanwhile waits for the answer.
  if (!done && player.mediaStatus() != QMediaPlayer::LoadedMedia)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (player.mediaStatus() == QMediaPlayer::LoadedMedia && error.isEmpty()) loaded = true;
  QObject::disconnect(onStatus);
  QObject::disconnect(onError);
  if (loaded) return QString();
  if (error.isEmpty()) error = player.errorString();
  return MediaErrorText(error);
}
