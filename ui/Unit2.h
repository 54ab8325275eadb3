// The help window "説明": the program's help text in a read-only scrolling
// text box, and a button that closes the window. Closing only hides it, so
// the main window can show the same window again.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  void Button1Click();  // "閉じる"

  QPlainTextEdit* Memo1;
  QPushButton* Button1;
};
