// The open and save dialogs of the windows. Each kind of file (game logs,
// weight tables) has its own folder: its dialogs open where the user's files
// live, and from then on in the folder of the last file chosen, for the rest
// of the run.
#pragma once

#include <QString>

class QWidget;

// The folder where the user's files live: the documents folder, or the home
// folder when there is none.
QString UsersFilesFolder();

// The dialogs of one kind of file.
class FileKind {
 public:
  // filter as the dialog shows it, e.g. "ﾛｸﾞﾌｧｲﾙ (*.log)"; suffix without the dot.
  FileKind(QString filter, QString suffix);

  // The folder the next dialog opens in.
  QString folder() const { return folder_.isEmpty() ? UsersFilesFolder() : folder_; }

  // Shows a modal dialog over parent, named OpenDialog1 or SaveDialog1, in
  // folder() with an empty name box. It keeps the platform's defaults:
  // saving replaces a file without asking, and opening accepts a name that
  // doesn't exist. Returns the chosen path, or an empty text when the user
  // cancelled.
  QString Ask(QWidget* parent, bool save);

 private:
  QString filter_;
  QString suffix_;
  QString folder_;  // of the last file chosen; empty until then
};
