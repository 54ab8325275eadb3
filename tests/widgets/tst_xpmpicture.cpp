// The compiled-in pictures decode exactly as the toolkit's XPM reader
// decodes them, both on the direct path and on the forms it hands back.
#include <QtTest>

#include "widgets/XpmPicture.h"

namespace xpm {
#include "resources/b.xpm"
#include "resources/b1.xpm"
#include "resources/black.xpm"
#include "resources/black1.xpm"
#include "resources/bw.xpm"
#include "resources/bw1.xpm"
#include "resources/forms/diskette.xpm"
#include "resources/forms/open_folder.xpm"
#include "resources/green.xpm"
#include "resources/green1.xpm"
#include "resources/h.xpm"
#include "resources/h1.xpm"
#include "resources/help.xpm"
#include "resources/logopen.xpm"
#include "resources/logsave.xpm"
#include "resources/ranvel.xpm"
#include "resources/w.xpm"
#include "resources/w1.xpm"
#include "resources/wb.xpm"
#include "resources/wb1.xpm"
#include "resources/white.xpm"
#include "resources/white1.xpm"

// Forms the direct path leaves to the toolkit's reader.
const char* const twoPerPixel[] = {"2 1 2 2", ".. c None", "rr c #FF0000", "..rr"};
// The one colour is given by name, not as hex digits, so reading it takes a colour table.
const char* const namedColour[] = {"2 1 2 1", ". c None", "r c red", ".r"};
// The second pixel, x, has no entry in the colour table. The row asserts no colour of its own,
// only that both readers agree.
const char* const unknownKey[] = {"2 1 1 1", ". c #00FF00", ".x"};
// On the direct path: lower-case hex digits, a key that is a space.
const char* const lowerCase[] = {"3 1 3 1", "  c None", "a c #80ff00", "b c #0a0B0c", " ab"};
}  // namespace xpm

class tst_XpmPicture : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test pairs the two slots by the _data suffix: this one runs first, then the other runs once
  // for each row it added.
  void sameAsTheToolkit_data();
  void sameAsTheToolkit();
};

void tst_XpmPicture::sameAsTheToolkit_data() {
  // The name and type must match the QFETCH in sameAsTheToolkit, which looks the column up by
  // name.
  QTest::addColumn<const char* const*>("picture");
  // Each array decays to a bare pointer without its length, so the readers must take the size from
  // the picture's own first string.
  const struct {
    const char* name;
    const char* const* picture;
  } rows[] = {
      {"b", xpm::b},
      {"b1", xpm::b1},
      {"black", xpm::black},
      {"black1", xpm::black1},
      {"bw", xpm::bw},
      {"bw1", xpm::bw1},
      {"diskette", xpm::diskette_xpm},
      {"open folder", xpm::open_folder_xpm},
      {"green", xpm::green},
      {"green1", xpm::green1},
      {"h", xpm::h},
      {"h1", xpm::h1},
      {"help", xpm::help},
      {"logopen", xpm::logopen},
      {"logsave", xpm::logsave},
      {"icon", xpm::ranvel},
      {"w", xpm::w},
      {"w1", xpm::w1},
      {"wb", xpm::wb},
      {"wb1", xpm::wb1},
      {"white", xpm::white},
      {"white1", xpm::white1},
      {"two characters a pixel", xpm::twoPerPixel},
      {"a named colour", xpm::namedColour},
      {"a pixel of no colour", xpm::unknownKey},
      {"lower-case digits, a space key", xpm::lowerCase},
  };
  for (const auto& row : rows) QTest::newRow(row.name) << row.picture;
}

void tst_XpmPicture::sameAsTheToolkit() {
  QFETCH(const char* const*, picture);
  const QImage expected = QImage(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A picture the toolkit can't read would leave nothing to compare with.
  QVERIFY(!expected.isNull());
  const QImage decoded = XpmPicture(picture);
  // pixel() converts from any format, so the loop below would not notice a wrong one.
  QCOMPARE(decoded.format(), QImage::Format_ARGB32_Premultiplied);
  QCOMPARE(decoded.size(), expected.size());
  // Hex text makes a failure readable, alpha first: opaque red is ffff0000.
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      QCOMPARE(QString::number(decoded.pixel(x, y), 16), QString::number(expected.pixel(x, y), 16));
}

// No GUI application is created, so this runs without a display; QImage needs none, but a QPixmap
// would.
QTEST_GUILESS_MAIN(tst_XpmPicture)
#include "tst_xpmpicture.moc"
