// Captures the main window and the weight editor in a fixed state, at
// whatever scale the environment asks for (QT_SCALE_FACTOR), for the scaling
// test, which runs it once at each scale and compares the pictures.
//
//   scale_capture <folder>
//
// writes into folder:
//   form1.png       the main window: a position with hint rings and numbers,
//                   the red circle, the keyboard's focus frame, the colour
//                   pictures and a ticked box
//   form3.png       the editor with its numbers
//   form3cells.png  the editor with every cell empty (fills, grid lines and
//                   the current cell's frame only)
//   areas.txt       "<kind> <window> <name> x y width height" of each area
//                   the test compares, in the window's own (unscaled)
//                   coordinates: "picture" the visible parts of pictures,
//                   "glyph" buttons with a pixel glyph
//   <window>-<name>.png  each such button's glyph as it is at scale 1
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegion>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>

#include "recordingpacer.h"
#include "tests/support/windowtest.h"
#include "ui/Controls.h"
#include "ui/KeyboardPlay.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"

namespace {

void Save(QWidget* window, const QString& path) {
  if (!window->grab().toImage().save(path)) qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  // As the program starts.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  QApplication::setFont(JapaneseFont(12));
  if (argc != 2) qFatal("usage: scale_capture <folder>");
  const QDir out(QString::fromLocal8Bit(argv[1]));

  RecordingPacer pacer;
  TForm1 form1(&pacer);
  // Black to move on the opening position, hints on: rings and values on
  // the four legal squares, the computer's choice circled.
  form1.SetColourPictures(Piece::black, Piece::white);
  FindControl<QCheckBox>(&form1, "CheckBox1")->setChecked(true);
  const struct {
    int square;
    long long value;
  } hints[] = {{19, 18}, {26, -7}, {37, 1}, {44, 123}};
  for (const auto& h : hints) {
    form1.PutPicture(h.square, Piece::h);
    form1.DrawHintNumber(h.square, h.value);
  }
  form1.DrawChoiceCircle(44);
  form1.show();
  // The keyboard's focus frame on a square with a hint number.
  form1.activateWindow();
  QApplication::setActiveWindow(&form1);
  auto* focus = form1.findChild<BoardFocus*>();
  if (!focus) qFatal("no board focus");
  focus->setFocus();
  focus->setSquare(37);
  if (!focus->hasFocus()) qFatal("the board doesn't take the focus");
  Save(&form1, out.filePath(QStringLiteral("form1.png")));

  TForm3 form3(form1.game());
  form3.StringGrid1->setCurrentCell(1, 2);
  form3.show();
  Save(&form3, out.filePath(QStringLiteral("form3.png")));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) form3.SetCell(c, r, QString());
  Save(&form3, out.filePath(QStringLiteral("form3cells.png")));

  QFile list(out.filePath(QStringLiteral("areas.txt")));
  if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write areas.txt");
  QTextStream areas(&list);
  auto line = [&](const char* kind, const char* window, const QString& name, const QRect& r) {
    areas << kind << ' ' << window << ' ' << name << ' ' << r.x() << ' ' << r.y() << ' '
          << r.width() << ' ' << r.height() << '\n';
  };
  // The part of a picture that no control other than a picture covers, as
  // rectangles of the window.
  auto picture = [&](const char* window, QWidget* top, QWidget* w) {
    QRegion visible(w->geometry());
    const QObjectList& siblings = w->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
      auto* above = qobject_cast<QWidget*>(siblings[i]);
      if (above && above->isVisible() && !qobject_cast<TImage*>(above))
        visible -= above->geometry();
    }
    const QPoint offset = w->parentWidget()->mapTo(top, QPoint(0, 0));
    int part = 0;
    for (const QRect& r : visible.translated(offset))
      line("picture", window, w->objectName() + QLatin1Char('.') + QString::number(part++), r);
  };
  // A button's pixel glyph: the button's rectangle, and the glyph as it is
  // at scale 1, greyed when the button is disabled, in <window>-<name>.png.
  auto glyph = [&](const char* window, QWidget* top, QAbstractButton* b) {
    const QString name = b->objectName();
    line("glyph", window, name, QRect(b->mapTo(top, QPoint(0, 0)), b->size()));
    const QString file = QStringLiteral("%1-%2.png").arg(QLatin1String(window), name);
    const QIcon::Mode mode = b->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (!b->icon().pixmap(b->iconSize(), 1.0, mode).save(out.filePath(file)))
      qFatal("cannot write %s", qPrintable(file));
  };
  for (const char* name :
       {"Image1", "Image2", "Image3", "Image4", "green",  "white", "black", "wb", "bw", "h",
        "w",      "b",      "green1", "white1", "black1", "wb1",   "bw1",   "h1", "w1", "b1"})
    picture("form1", &form1, FindControl(&form1, name));
  picture("form3", &form3, form3.StringGrid1->viewport());
  for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "BitBtn1"})
    glyph("form1", &form1, FindControl<QAbstractButton>(&form1, name));
  glyph("form3", &form3, form3.SpeedButton1);
  glyph("form3", &form3, form3.SpeedButton2);
  return 0;
}
