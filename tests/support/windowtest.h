// What the window tests share: finding a control by its object name, and
// answering the modal boxes and file dialogs that the code under test opens.
// A modal box runs an event loop of its own until it is answered, so the
// answer has to be queued before the call that opens it: once (AnswerNext)
// or for every box that comes up (BoxAnswerer).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLatin1String>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <functional>

// The control of window whose object name is name (its name in the window
// layout). A missing control ends the test program at once: every later
// check on it would be meaningless.
template <typename T = QWidget>
T* FindControl(const QWidget* window, const char* name) {
  T* w = window->findChild<T*>(QLatin1String(name));
  if (!w) qFatal("no control %s", name);
  return w;
}

// Runs answer on the next modal widget, if it is a T, once it has opened.
// Call it right before the call that opens the box; when no such box opens,
// answer never runs.
template <typename T>
void AnswerNext(std::function<void(T*)> answer) {
  QTimer::singleShot(0, [answer = std::move(answer)] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) answer(w);
  });
}

// Clicks button of box with the mouse, as a user does.
inline void ClickButton(QMessageBox* box, QMessageBox::StandardButton button) {
  QTest::mouseClick(box->button(button), Qt::LeftButton);
}

// Closes a file dialog choosing file, or cancels it when file is empty.
inline void ChooseFile(QFileDialog* dialog, const QString& file) {
  if (file.isEmpty()) {
    dialog->reject();
    return;
  }
  dialog->selectFile(file);
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
}

// Hands every modal widget that shows, while it runs, to an answer: the
// boxes of a whole game, opened from deep inside the code under test. It
// looks every few milliseconds; a box already answered and closing is not
// handed over again.
class BoxAnswerer {
 public:
  void Start(std::function<void(QWidget* modal)> answer) {
    answer_ = std::move(answer);
    timer_.setInterval(5);
    timer_.callOnTimeout([this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->isVisible()) answer_(modal);
    });
    timer_.start();
  }
  void Stop() {
    timer_.stop();
    timer_.disconnect();
  }

 private:
  QTimer timer_;
  std::function<void(QWidget*)> answer_;
};
