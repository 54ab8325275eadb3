// Program entry: the three windows, the event loop, and the error box for a
// start-up that fails.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

int main(int argc, char** argv) {
  // The layout is in pixels and is not scaled to the screen's density.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ranvel"));
  QApplication::setFont(JapaneseFont(12));
  try {
    TForm1 form1;  // the main window: closing it ends the program
    TForm2 form2;
    TForm3 form3(form1.game());
    // The help window and the editor don't keep the program running once
    // the main window has closed.
    form2.setAttribute(Qt::WA_QuitOnClose, false);
    form3.setAttribute(Qt::WA_QuitOnClose, false);
    form1.SetForms(&form2, &form3);
    form1.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    // A start-up that failed (e.g. "Sok.wav" can't be opened while a sound
    // device exists) shows why and reports the failure.
    QMessageBox::critical(nullptr, QStringLiteral("Ranvel"), QString::fromUtf8(e.what()));
    return 1;
  }
}
