/*
 * Runs the file dialogs and remembers, per FileKind object, the folder of the last accepted file,
 * so a cancelled dialog leaves the next starting folder unchanged.
 */
#include "widgets/FileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

QString UsersFilesFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The platform can name a documents folder that does not exist, so it must be a real directory
  // to be used.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

FileKind::FileKind(QString filter, QString suffix)
    : filter_(std::move(filter)), suffix_(std::move(suffix)) {}

QString FileKind::Ask(QWidget* parent, bool save) {
  QFileDialog dialog(parent);
  dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(filter_);
  // Completes a typed name that has no suffix: "game" with suffix "log" comes back as "game.log".
  dialog.setDefaultSuffix(suffix_);
  dialog.setDirectory(folder());
  // The check for an empty selection keeps constFirst() below valid.
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // The file-name completer's list can outlive the closed dialog on screen
  // and take the next click.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>())
    if (completer->popup()) completer->popup()->hide();
  if (!accepted) return {};
  const QString path = dialog.selectedFiles().constFirst();
  folder_ = QFileInfo(path).absolutePath();
  return path;
}
