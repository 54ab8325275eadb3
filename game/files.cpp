#include "files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

std::optional<std::string> ReadWholeFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data.toStdString();
}

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string* errorText) {
  QSaveFile file(QString::fromStdString(path));
  auto fail = [&] {
    if (errorText) *errorText = file.errorString().toStdString();
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail();
  if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return fail();
  // commit() does not check its own final flush: a write cut short there (a
  // full disk) would still replace the old file. Flush first and look.
  if (!file.flush()) return fail();
  if (!file.commit()) {
    if (errorText) *errorText = file.errorString().toStdString();
    return false;
  }
  return true;
}
