// Program entry: the three windows, the event loop, and the error box for a
// start-up that fails.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <csignal>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "ui/DisplayCheck.h"
#include "ui/FontPreload.h"
#include "ui/ScreenFit.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "widgets/Fonts.h"

int main(int argc, char** argv) {
  // A save past the file-size limit must fail with a message (EFBIG), not
  // end the program and lose the game in progress.
  std::signal(SIGXFSZ, SIG_IGN);
  // The layout is in pixels. On a dense screen it is enlarged by the
  // desktop's scale rounded to a whole number (150 % and 200 % give 2), so
  // that every pixel of the layout becomes a square of whole pixels; a
  // QT_SCALE_FACTOR in the environment multiplies it.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  FontPreload fonts;                                     // beside the connection to the display
  std::optional<DisplayCheck> noDisplay(std::in_place);  // one clear line, not an abort
  std::optional<QApplication> app(std::in_place, argc, argv);
  // A small screen at a large scale (1366 x 768 at 150 %) has no room for
  // the main window: the application object is then built anew at the
  // largest whole scale at which it fits. The scale of a screen is only
  // known once the application object has connected to the display, and is
  // set when that object is built.
  if (const double factor = ScaleFactorToFit(TForm1::kSize); factor < 1) {
    app.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
    app.emplace(argc, argv);
  }
  noDisplay.reset();
  fonts.Wait();
  QApplication::setApplicationName(QStringLiteral("Ranvel"));
  QApplication::setFont(JapaneseFont(12));
  // The whole interface is Japanese whatever the system's language, so the
  // toolkit's own texts (message box and file dialog buttons) are too, when
  // its translations are installed.
  QTranslator toolkitTexts;
  if (toolkitTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&toolkitTexts);
  try {
    TForm1 form1;  // the main window: closing it ends the program
    // The help window and the editor are hidden at start-up: they are built
    // once the main window has been painted.
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    QObject::connect(&form1, &TForm1::firstPainted, &form1, [&] {
      form2 = std::make_unique<TForm2>();
      form3 = std::make_unique<TForm3>(form1.game());
      // They don't keep the program running once the main window has
      // closed.
      form2->setAttribute(Qt::WA_QuitOnClose, false);
      form3->setAttribute(Qt::WA_QuitOnClose, false);
      form1.SetForms(form2.get(), form3.get());
    });
    form1.ShowOnScreen();
    return QApplication::exec();
  } catch (const std::exception& e) {
    // A start-up that failed (e.g. "Sok.wav" can't be opened while a sound
    // device exists), or an error that escaped an event handler, shows why
    // and reports the failure.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    QMessageBox::critical(
        nullptr, QStringLiteral("Ranvel"),
        memory ? QStringLiteral("メモリが足りません。") : QString::fromUtf8(e.what()));
    return 1;
  }
}
