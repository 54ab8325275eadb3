// The fixture of the tests on the real main window: a fresh TForm1 for each
// test function, drawing through a recording pacer (no animation sleeps),
// its controls by name, and the game behind it.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <memory>

#include "recordingpacer.h"
#include "tests/support/windowtest.h"
#include "ui/Unit1.h"

class MainWindowTest {
 protected:
  // Makes the window, with an empty pacer.
  void OpenWindow() {
    pacer.Clear();
    form = std::make_unique<TForm1>(&pacer);
  }
  // Shows the window and makes it the active one, as a user's click on it
  // does; false when it doesn't become active.
  bool ShowActive() {
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
  }
  void CloseWindow() {
    answerer.Stop();
    form.reset();
  }

  template <typename T = QWidget>
  T* child(const char* name) {
    return FindControl<T>(form.get(), name);
  }
  Game& game() { return form->game(); }
  // The lines of the move log, first to last.
  QStringList logLines() {
    QStringList lines;
    auto* list = child<QListWidget>("LogBox");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  RecordingPacer pacer;
  std::unique_ptr<TForm1> form;
  BoxAnswerer answerer;
};
