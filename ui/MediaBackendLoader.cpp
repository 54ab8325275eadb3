#include <QCoreApplication>
#include <QLibrary>

#include "ui/MediaBackend.h"

const MediaBackend* LoadMediaBackend(QString* error) {
  static const MediaBackend* backend = nullptr;
  if (backend) return backend;
  // Where the library lies: beside the program (the build tree), where it is
  // installed relative to the program (RANVEL_MEDIA_DIR, from the install
  // layout), and last the system's own search by its bare name, which also
  // finds it when the program links it already.
  const QString programDir = QCoreApplication::applicationDirPath();
  const QString names[] = {
      programDir + QStringLiteral("/ranvel_media"),
      programDir + QStringLiteral("/" RANVEL_MEDIA_DIR "/ranvel_media"),
      QStringLiteral("ranvel_media"),
  };
  QString reason;
  for (const QString& name : names) {
    QLibrary library(name);
    // Not unloaded when the handle goes: the library stays for the program's
    // life, as its player objects do.
    using Entry = const MediaBackend* (*)();
    if (auto entry = reinterpret_cast<Entry>(library.resolve("RanvelMediaBackend"))) {
      backend = entry();
      return backend;
    }
    reason = library.errorString();
  }
  if (error) *error = reason;
  return nullptr;
}
