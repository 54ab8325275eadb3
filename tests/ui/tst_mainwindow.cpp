// The main window as built: its idle state after start-up on a machine
// without a sound device, the layout of every control, the stacking and tab
// order, the level box's key filters, and the wiring of its events.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "ai/random.h"
#include "gamefixture.h"
#include "mainwindowtest.h"
#include "play/gamelog.h"
#include "rules/moves.h"
#include "ui/BoxPlacement.h"
#include "ui/Controls.h"
#include "ui/MediaPlayer.h"
#include "ui/Unit3.h"
#include "widgets/CellLabel.h"
#include "xsession.h"

Q_DECLARE_METATYPE(TurnState)
Q_DECLARE_METATYPE(MessageKind)
Q_DECLARE_METATYPE(Answer)

namespace {

QString TextOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<CellLabel*>(w)) return c->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return QString();
}

// The top-left 25 x 25 of a picture: what a board cell shows of it.
QImage CellOf(const QImage& picture) {
  return picture.copy(0, 0, 25, 25).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class TestMainWindow : public QObject, MainWindowTest {
  Q_OBJECT

 private:
#ifdef RANVEL_EXECUTABLE
  // Starts the program on the session's display, without a sound device.
  static void StartProgram(XSession& x, QProcess& ranvel) {
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("PULSE_SERVER"),
               QStringLiteral("unix:/nonexistent/ranvel-no-sound-server"));
    ranvel.setProcessEnvironment(env);
    ranvel.start(QStringLiteral(RANVEL_EXECUTABLE), {});
  }
#endif

  QImage picture(const char* name) { return child<TImage>(name)->picture(); }

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  void idleStateAfterStartUp() {
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("2"));
    QCOMPARE(child<QListWidget>("LogBox")->count(), 0);
    QVERIFY(child("Button5")->isEnabled());
    QVERIFY(!child("Button1")->isEnabled());
    QVERIFY(!child("Button3")->isEnabled());
    QVERIFY(!child("Button4")->isEnabled());
    QVERIFY(child("Button2")->isEnabled());
    QVERIFY(!child<QCheckBox>("CheckBox1")->isChecked());
    QCOMPARE(child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("初心者"));
    QCOMPARE(child<QComboBox>("ComboBox1")->currentIndex(), 0);
    QCOMPARE(form->game().Level(), 0);
    QCOMPARE(child<QComboBox>("ComboBox1")->count(), 4);
    const QStringList levels = {QStringLiteral("初心者"), QStringLiteral("一級"),
                                QStringLiteral("初段"), QStringLiteral("名人")};
    for (int i = 0; i < 4; ++i) QCOMPARE(child<QComboBox>("ComboBox1")->itemText(i), levels[i]);
    QVERIFY(picture("Image2").isNull());
    QVERIFY(picture("Image3").isNull());
    QCOMPARE(child("Shape2")->pos(), QPoint(90, 8));
    QCOMPARE(form->animInterval(), 250);
    QCOMPARE(child<QSlider>("TrackBar1")->value(), 250);
    // Start-up draws without animation: nothing was repainted or waited for.
    QVERIFY(pacer.frames.isEmpty());
    QVERIFY(pacer.waits.isEmpty());

    // Image4 shows the black disc.
    QCOMPARE(CellOf(picture("Image4")), CellOf(picture("black")));

    // The board shows the opening position.
    const QImage board = picture("Image1");
    QCOMPARE(board.size(), QSize(200, 200));
    for (int square = 0; square < 64; ++square) {
      const char* role = (square == 27 || square == 36)   ? "white"
                         : (square == 28 || square == 35) ? "black"
                                                          : "green";
      const QImage cell = board.copy(Column(square) * 25, Row(square) * 25, 25, 25)
                              .convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(cell == CellOf(picture(role)), qPrintable(QStringLiteral("square %1").arg(square)));
    }
  }

  void noSoundDevice() {
    // This test runs without a sound server: no device.
    auto* sound = child<QCheckBox>("CheckBox2");
    QVERIFY(!sound->isEnabled());
    QVERIFY(!sound->isChecked());
    auto* player = child<TMediaPlayer>("MediaPlayer1");
    QVERIFY(!player->isOpen());
    for (int i = 0; i < TMediaPlayer::kButtonCount; ++i) QVERIFY(!player->button(i)->isEnabled());
    QVERIFY(!form->clickPlayer());
    form->PlayClick();  // plays nothing and doesn't fail
  }

  // Each button of the media bar shows its glyph: light grey while the
  // button is inactive, black once it is active (the record dot red), and
  // drawn anew for a screen scaled twice rather than enlarged (which shows
  // where the glyph has a slanted or round edge; bars enlarge exactly).
  void mediaBarGlyphs_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("slanted");
    const char* names[] = {"play", "pause", "stop",   "next", "previous",
                           "step", "back",  "record", "eject"};
    for (int i = 0; i < TMediaPlayer::kButtonCount; ++i)
      QTest::newRow(names[i]) << i << (i != 1 && i != 2);
  }
  void mediaBarGlyphs() {
    QFETCH(int, button);
    QFETCH(bool, slanted);
    QAbstractButton* b = child<TMediaPlayer>("MediaPlayer1")->button(button);
    // The glyph's pixels in the button's picture on the screen.
    auto inked = [&](const QColor& ink) {
      const QImage shot = b->grab().toImage();
      int n = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y) == ink;
      return n;
    };
    const QColor active = button == 7 ? QColor(255, 0, 0) : QColor(Qt::black);
    QVERIFY(!b->isEnabled());
    QVERIFY2(inked(QColor(160, 160, 160)) >= 8, "no grey glyph on the inactive button");
    QCOMPARE(inked(active), 0);
    b->setEnabled(true);
    QVERIFY2(inked(active) >= 8, "no glyph on the active button");
    const QPixmap doubled = b->icon().pixmap(QSize(16, 16), 2.0);
    QCOMPARE(doubled.size(), QSize(32, 32));
    const QImage one = b->icon().pixmap(QSize(16, 16), 1.0).toImage();
    if (slanted)
      QVERIFY2(doubled.toImage() != one.scaled(32, 32), "the glyph is only enlarged at scale 2");
  }

  void window() {
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Ranvel"));
    QCOMPARE(form->size(), QSize(387, 378));
    QCOMPARE(form->minimumSize(), QSize(387, 378));
    QCOMPARE(form->maximumSize(), QSize(387, 378));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->font().pixelSize(), 12);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->pos(), QPoint(57, 125));
  }

  void controls_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");  // font height; 0: not checked
    QTest::addColumn<bool>("bold");
    struct Row {
      const char* name;
      const char* parent;
      QRect geometry;
      const char* text;
      int pixels;
      bool bold;
    };
    const Row rows[] = {
        {"Label7", "Form1", {0, 12, 33, 17}, "YOU", 13, true},
        {"Shape2", "Form1", {90, 8, 25, 25}, "", 0, false},  // idle: moved left by NewGame
        {"Shape1", "Form1", {32, 6, 137, 28}, "", 0, false},
        {"Image2", "Form1", {40, 8, 25, 25}, "", 0, false},
        {"Label1", "Form1", {68, 12, 21, 17}, "2", 15, true},
        {"Label4", "Form1", {88, 16, 23, 12}, "V.S.", 12, true},
        {"Label2", "Form1", {112, 12, 21, 17}, "2", 15, true},
        {"Image3", "Form1", {136, 8, 25, 25}, "", 0, false},
        {"Label8", "Form1", {172, 12, 81, 17}, "COMPUTER", 13, true},
        {"Label6", "Form1", {272, 12, 36, 12}, "レベル", 12, true},
        {"ComboBox1", "Form1", {312, 8, 73, 20}, "初心者", 12, false},
        {"Label3",
         "Form1",
         {16, 34, 201, 11},
         "   A    B    C    D    E     F    G    H",
         12,
         false},
        {"Label5", "Form1", {4, 48, 9, 201}, " 1  2  3  4  5  6  7  8", 12, false},
        {"Image1", "Form1", {16, 48, 200, 200}, "", 0, false},
        {"Label9", "Form1", {226, 32, 103, 19}, " 対戦ログ ", 12, true},
        {"SpeedButton1", "Form1", {285, 31, 18, 18}, "", 0, false},
        {"SpeedButton2", "Form1", {304, 31, 18, 18}, "", 0, false},
        {"BitBtn1", "Form1", {368, 32, 17, 17}, "", 0, false},
        {"LogBox", "Form1", {224, 48, 105, 201}, "", 12, false},
        {"CheckBox2", "Form1", {333, 48, 54, 17}, "sound", 12, true},
        {"CheckBox1", "Form1", {333, 66, 54, 17}, "ヒント", 12, true},
        {"Button5", "Form1", {336, 88, 49, 25}, "開始", 12, false},
        {"Button3", "Form1", {336, 128, 49, 25}, "パス", 12, false},
        {"Button1", "Form1", {336, 160, 49, 25}, "待った", 12, false},
        {"Button4", "Form1", {336, 192, 49, 25}, "リセット", 12, false},
        {"Button2", "Form1", {336, 224, 49, 25}, "終了", 12, false},
        {"Button6", "Form1", {128, 256, 129, 19}, "初段の評価値表設定", 12, false},
        {"Label12", "Form1", {8, 264, 97, 12}, "コマのイメージ", 12, true},
        {"green", "Form1", {8, 280, 25, 25}, "", 0, false},
        {"white", "Form1", {40, 280, 25, 25}, "", 0, false},
        {"black", "Form1", {72, 280, 25, 25}, "", 0, false},
        {"wb", "Form1", {104, 280, 25, 25}, "", 0, false},
        {"bw", "Form1", {136, 280, 25, 25}, "", 0, false},
        {"h", "Form1", {168, 280, 25, 25}, "", 0, false},
        {"w", "Form1", {200, 280, 25, 25}, "", 0, false},
        {"b", "Form1", {232, 280, 25, 25}, "", 0, false},
        {"green1", "Form1", {0, 304, 33, 33}, "", 0, false},
        {"white1", "Form1", {32, 304, 33, 33}, "", 0, false},
        {"black1", "Form1", {64, 304, 33, 33}, "", 0, false},
        {"wb1", "Form1", {96, 304, 33, 33}, "", 0, false},
        {"bw1", "Form1", {128, 304, 33, 33}, "", 0, false},
        {"h1", "Form1", {160, 304, 33, 33}, "", 0, false},
        {"w1", "Form1", {192, 304, 33, 33}, "", 0, false},
        {"b1", "Form1", {224, 304, 33, 33}, "", 0, false},
        {"Label11", "Form1", {8, 336, 57, 12}, "サウンド", 12, true},
        {"MediaPlayer1", "Form1", {0, 352, 253, 25}, "", 0, false},
        {"GroupBox1", "Form1", {264, 264, 121, 113}, "アニメーション", 12, true},
        {"Image4", "GroupBox1", {72, 24, 25, 25}, "", 0, false},
        {"StartB", "GroupBox1", {8, 32, 41, 17}, "Start", 12, true},
        {"Speed", "GroupBox1", {8, 80, 24, 12}, "間隔", 12, false},
        {"TrackBar1", "GroupBox1", {32, 72, 81, 25}, "", 0, false},
        {"Label10", "GroupBox1", {40, 96, 77, 12}, " 50    500ms", 12, true},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << QString::fromLatin1(r.parent) << r.geometry
                            << QString::fromUtf8(r.text) << r.pixels << r.bold;
  }
  void controls() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QWidget* w = child(QTest::currentDataTag());
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(TextOf(w), text);
    if (pixels) {
      QCOMPARE(w->font().pixelSize(), pixels);
      QCOMPARE(w->font().bold(), bold);
      QCOMPARE(w->font().families(), JapaneseFontFamilies());
    }
  }

  void hintsAndDialogsFilter() {
    // Each hint names the button's shortcut key after it.
    QCOMPARE(child("SpeedButton1")->toolTip(), QStringLiteral("ログのロード (Ctrl+O)"));
    QCOMPARE(child("SpeedButton2")->toolTip(), QStringLiteral("ログのセーブ (Ctrl+S)"));
    QCOMPARE(child("BitBtn1")->toolTip(), QStringLiteral("ヘルプ (F1)"));
    QCOMPARE(child<QToolButton>("SpeedButton1")->iconSize(), QSize(16, 15));
    QCOMPARE(child<QPushButton>("BitBtn1")->iconSize(), QSize(13, 13));
    QVERIFY(!child<QToolButton>("SpeedButton1")->icon().isNull());
    QVERIFY(!child<QToolButton>("SpeedButton2")->icon().isNull());
    QVERIFY(!child<QPushButton>("BitBtn1")->icon().isNull());
    auto* bar = child<QSlider>("TrackBar1");
    QCOMPARE(bar->minimum(), 50);
    QCOMPARE(bar->maximum(), 500);
    QCOMPARE(bar->tickInterval(), 1);
    QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
  }

  // Every Japanese text of the window, half-width katakana included, has
  // glyphs in the window's faces.
  void japaneseTextRenders() {
    const QString texts = QStringLiteral(
        "初心者一級初段名人開始待ったパスリセット終了ヒントレベル対戦ログコマのイメージサウンド"
        "アニメーション間隔初段の評価値表設定ﾛｸﾞﾌｧｲﾙｾｯﾄﾘｾｯﾄ●○");
    const QFontMetrics metrics(JapaneseFont(12));
    for (const QChar c : texts) QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    QVERIFY(JapaneseFontFamilies().contains(QFontInfo(JapaneseFont(12)).family()));
  }

  // A character none of the Japanese faces has (Armenian, in a file name
  // say) is still drawn, in a face of the system that has it.
  void textOutsideTheJapaneseFacesIsDrawn() {
    if (QFontDatabase::families(QFontDatabase::Armenian).isEmpty())
      QSKIP("no face of this system has Armenian letters");
    const QFontMetrics metrics(JapaneseFont(12));
    QVERIFY(metrics.inFontUcs4(0x0531));  // "Ա"
    QVERIFY(!QRawFont::fromFont(JapaneseFont(12)).supportsCharacter(0x0531));
  }

  // Shape2 lies under the score panel and the labels; Image3 over the board;
  // the controls with a window of their own over all of them.
  void stackingOrder() {
    const QStringList painted = {
        "Label9",  "Image1",  "Shape2",       "Shape1",      "Label1", "Label2",
        "Label3",  "Label5",  "Label4",       "Label6",      "Label7", "Label8",
        "green",   "white",   "wb",           "black",       "bw",     "h",
        "green1",  "white1",  "black1",       "wb1",         "bw1",    "h1",
        "w",       "b",       "w1",           "b1",          "Image2", "Image3",
        "Label11", "Label12", "SpeedButton2", "SpeedButton1"};
    const QStringList windowed = {"LogBox",  "Button1",      "Button2",   "Button3",   "Button4",
                                  "Button5", "Button6",      "CheckBox1", "CheckBox2", "ComboBox1",
                                  "BitBtn1", "MediaPlayer1", "GroupBox1"};
    // Children are painted in the order of the parent's child list.
    QStringList order;
    for (QObject* o : form->children())
      if (o->isWidgetType()) order << o->objectName();
    int last = -1;
    for (const QString& name : painted) {
      const int at = order.indexOf(name);
      QVERIFY2(at > last, qPrintable(name));
      last = at;
    }
    for (const QString& name : windowed) QVERIFY2(order.indexOf(name) > last, qPrintable(name));

    // On the screen: inside the score panel the marker is hidden.
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.pixelColor(102, 31), QColor(0, 255, 0));
    // Behind "YOU" it shows around the label's text.
    form->ShowTurnState(TurnState::UserTurn, false);
    const QImage you = form->grab().toImage();
    QCOMPARE(you.pixelColor(16, 31), QColor(255, 0, 0));
  }

  void colours() {
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.pixelColor(2, 258), QColor(0, 128, 128));    // window
    QCOMPARE(shot.pixelColor(16, 34), QColor(255, 255, 255));  // Label3
    QCOMPARE(shot.pixelColor(4, 248), QColor(255, 255, 255));  // Label5, last row
    QCOMPARE(shot.pixelColor(88, 16), QColor(0, 255, 0));      // Label4
    QCOMPARE(shot.pixelColor(8, 264), QColor(255, 255, 0));    // Label12
    QCOMPARE(shot.pixelColor(8, 336), QColor(255, 255, 0));    // Label11
    QCOMPARE(shot.pixelColor(380, 266), QColor(255, 255, 0));  // GroupBox1
    QCOMPARE(child("Label7")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(child("Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(child("Label4")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(child("Label9")->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    QCOMPARE(child("CheckBox1")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(child<TShape>("Shape2")->brushColor(), QColor(255, 0, 0));
    QCOMPARE(child<TShape>("Shape2")->kind(), TShape::Circle);
    QCOMPARE(child<TShape>("Shape1")->brushColor(), QColor(0, 255, 0));
    QCOMPARE(child<TShape>("Shape1")->kind(), TShape::RoundRect);
  }

  // The check boxes as seen: a dark tick on the white box when checked and
  // none when not, a greyed caption and box when disabled (CheckBox2 here,
  // with no sound device), and every caption whole inside the window.
  void checkBoxesShowTheirState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("ヒント checked") << "CheckBox1" << true << true;
    QTest::newRow("ヒント unchecked") << "CheckBox1" << false << true;
    QTest::newRow("sound disabled") << "CheckBox2" << false << false;
  }
  void checkBoxesShowTheirState() {
    QFETCH(QString, name);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    auto* box = child<QCheckBox>(name.toLatin1().constData());
    box->setChecked(checked);
    QCOMPARE(box->isEnabled(), enabled);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    // The tick: dark pixels well inside the indicator's frame.
    int dark = 0;
    for (int y = indicator.top() + 3; y <= indicator.bottom() - 3; ++y)
      for (int x = indicator.left() + 3; x <= indicator.right() - 3; ++x)
        if (shot.pixelColor(x, y).lightness() < 110) ++dark;
    if (checked)
      QVERIFY2(dark >= 6, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
    else
      QCOMPARE(dark, 0);
    // The caption: its brightest pixel is white when enabled, grey when not.
    int brightest = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right() && x < shot.width(); ++x)
        brightest = qMax(brightest, shot.pixelColor(x, y).lightness());
    if (enabled)
      QVERIFY2(brightest >= 250, qPrintable(QString::number(brightest)));
    else
      QVERIFY2(brightest > 150 && brightest < 215, qPrintable(QString::number(brightest)));
    // The caption, drawn from the left of its contents, ends inside the box,
    // and the box inside the window.
    const int captionEnd = caption.left() + box->fontMetrics().horizontalAdvance(box->text());
    QVERIFY2(captionEnd <= box->width(),
             qPrintable(QStringLiteral("caption ends at %1, box is %2 wide")
                            .arg(captionEnd)
                            .arg(box->width())));
    QVERIFY(box->geometry().right() < form->width());
  }

  void tabOrder() {
    // The order the controls stand in: the board takes the focus through its
    // focus square, after the level box; the game buttons go from the top
    // (開始) to the bottom (終了).
    const QStringList expected = {"ComboBox1", "BoardFocus", "LogBox",  "BitBtn1",   "CheckBox2",
                                  "CheckBox1", "Button5",    "Button3", "Button1",   "Button4",
                                  "Button2",   "Button6",    "StartB",  "TrackBar1", "btPlay",
                                  "btPause",   "btStop",     "btNext",  "btPrev",    "btStep",
                                  "btBack",    "btRecord",   "btEject"};
    QStringList chain;
    QWidget* w = child("ComboBox1");
    for (int i = 0; i < 500 && chain.size() < expected.size(); ++i, w = w->nextInFocusChain())
      if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
        chain << w->objectName();
    QCOMPARE(chain, expected);
    for (const char* name : {"SpeedButton1", "SpeedButton2", "Image1", "Label3"})
      QCOMPARE(child(name)->focusPolicy(), Qt::NoFocus);
  }

  // No key, typed text or composed text changes the level; the rows cover
  // the box, its edit field and its open list.
  void levelKeyFilters_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct {
      const char* tag;
      const char* target;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    } rows[] = {
        {"letter on box", "box", Qt::Key_M, Qt::NoModifier},
        {"down on box", "box", Qt::Key_Down, Qt::NoModifier},
        {"page down on box", "box", Qt::Key_PageDown, Qt::NoModifier},
        {"end on box", "box", Qt::Key_End, Qt::NoModifier},
        {"letter in edit", "edit", Qt::Key_A, Qt::NoModifier},
        {"backspace in edit", "edit", Qt::Key_Backspace, Qt::NoModifier},
        {"paste in edit", "edit", Qt::Key_V, Qt::ControlModifier},
        {"down in open list", "list", Qt::Key_Down, Qt::NoModifier},
        {"page down in open list", "list", Qt::Key_PageDown, Qt::NoModifier},
    };
    for (const auto& r : rows)
      QTest::newRow(r.tag) << QString::fromLatin1(r.target) << int(r.key) << int(r.modifiers);
  }
  void levelKeyFilters() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto* box = child<QComboBox>("ComboBox1");
    QApplication::clipboard()->setText(QStringLiteral("名人"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QWidget* receiver = box;
    if (target == QLatin1String("edit")) receiver = box->lineEdit();
    if (target == QLatin1String("list")) {
      box->showPopup();
      receiver = box->view();
    }
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      if (target == QLatin1String("list")) QTest::keyClick(receiver, Qt::Key_Return);
    }
    box->hidePopup();
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->currentText(), QStringLiteral("初心者"));
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("初心者"));
    QCOMPARE(form->game().Level(), 0);
  }

  void levelIgnoresInputMethodAndWheel() {
    auto* box = child<QComboBox>("ComboBox1");
    QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!box->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    for (QWidget* receiver : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
      QInputMethodEvent composed;
      composed.setCommitString(QStringLiteral("名人"));
      QApplication::sendEvent(receiver, &composed);
    }
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("初心者"));
    QCOMPARE(form->game().Level(), 0);
  }

  void levelChosenWithTheMouse() {
    auto* box = child<QComboBox>("ComboBox1");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // The list ignores a release that comes right after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint third = list->visualRect(box->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTRY_COMPARE(box->currentIndex(), 2);
    QCOMPARE(box->currentText(), QStringLiteral("初段"));
    QCOMPARE(form->game().Level(), 2);
  }

  // Board clicks and buttons reach the game: a started game takes the
  // user's move and the computer's answer.
  void boardAndButtonsPlayAGame() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QString question;
    AnswerNext<QMessageBox>([&question](QMessageBox* box) {
      question = box->windowTitle() + QLatin1Char('/') + box->text();
      ClickButton(box, QMessageBox::Yes);
    });
    QTest::mouseClick(child("Button5"), Qt::LeftButton);
    QCOMPARE(question, QStringLiteral("始めましょう/先に行きますか？"));
    QCOMPARE(form->game().State().HumanColor, Black);
    QCOMPARE(picture("Image2"), form->PiecePicture(Piece::b));
    QCOMPARE(picture("Image3"), form->PiecePicture(Piece::w));
    QCOMPARE(child("Shape2")->x(), 4);

    // Square 19 (D3) is legal for Black in the opening.
    QTest::mouseClick(child("Image1"), Qt::LeftButton, {}, QPoint(3 * 25 + 12, 2 * 25 + 12));
    QCOMPARE(form->game().State().MoveNumber, 2);
    QVERIFY(form->game().State().Board[19] != Empty);
    QCOMPARE(form->game().State().Scores[White] + form->game().State().Scores[Black], 6);
    QCOMPARE(child<QListWidget>("LogBox")->count(), 2);  // the user's move and the reply
    QCOMPARE(child("Shape2")->x(), 4);
    // The reply slid in from Image3, which is back at its place.
    QCOMPARE(child("Image3")->pos(), QPoint(136, 8));
    QVERIFY(pacer.waits.count(10) == 20);

    QTest::mouseClick(child("Button4"), Qt::LeftButton);  // reset
    QCOMPARE(child<QListWidget>("LogBox")->count(), 0);
    QVERIFY(child("Button5")->isEnabled());
  }

  void cursorFollowsTheMouse() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Before the first game no square is legal: the "no" cursor on the board.
    QTest::mouseMove(child("Image1"), QPoint(30, 30));
    QTRY_VERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(form.get(), QPoint(300, 258));  // the window's background
    QTRY_COMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    form->SetCursor(Cursor::HourGlass);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    form.reset();
    QVERIFY(!QGuiApplication::overrideCursor());  // one override at most, gone with the window
  }

  // Each turn state as the window shows it: the marker where it is seen (or
  // hidden in the score panel) and "開始" or the game's buttons enabled.
  void turnStates_data() {
    QTest::addColumn<TurnState>("state");
    QTest::addColumn<int>("markerLeft");
    QTest::addColumn<bool>("gameButtons");
    QTest::addColumn<QPoint>("seen");
    QTest::addColumn<QColor>("colour");
    const QColor red(255, 0, 0), lime(0, 255, 0);
    // (102, 31): inside the score panel, below the scores.
    QTest::newRow("idle") << TurnState::Idle << 90 << false << QPoint(102, 31) << lime;
    QTest::newRow("starting") << TurnState::Starting << 90 << true << QPoint(102, 31) << lime;
    QTest::newRow("user's turn") << TurnState::UserTurn << 4 << true << QPoint(16, 31) << red;
    QTest::newRow("computer first")
        << TurnState::ComputerFirst << 180 << true << QPoint(192, 31) << red;
    QTest::newRow("computer's turn")
        << TurnState::ComputerTurn << 182 << true << QPoint(194, 31) << red;
  }
  void turnStates() {
    QFETCH(TurnState, state);
    QFETCH(int, markerLeft);
    QFETCH(bool, gameButtons);
    QFETCH(QPoint, seen);
    QFETCH(QColor, colour);
    // From a state unlike the one shown, so that every control changes.
    form->ShowTurnState(gameButtons ? TurnState::Idle : TurnState::UserTurn, false);
    pacer.Clear();
    form->ShowTurnState(state, false);
    QCOMPARE(child("Shape2")->pos(), QPoint(markerLeft, 8));
    QCOMPARE(child("Button5")->isEnabled(), !gameButtons);
    for (const char* name : {"Button1", "Button3", "Button4"})
      QVERIFY2(child(name)->isEnabled() == gameButtons, name);
    QVERIFY(child("Button2")->isEnabled());
    QVERIFY(pacer.frames.isEmpty());
    QCOMPARE(form->grab().toImage().pixelColor(seen), colour);
    // At once: the marker is repainted in its new place before anything else.
    form->ShowTurnState(state, true);
    QCOMPARE(pacer.frames.size(), 1);
    QCOMPARE(pacer.frames[0].widget, child("Shape2"));
    QCOMPARE(pacer.frames[0].pos, QPoint(markerLeft, 8));
  }

  // A drag that starts on the board may end anywhere: only a point inside
  // the 8 x 8 cells names a square. Each row presses on D3, moves to a point
  // and releases there, at the user's (Black's) first turn.
  void boardPointsToSquares_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("played");
    QTest::newRow("centre of D3") << QPoint(87, 62) << true;
    QTest::newRow("top-left pixel of D3") << QPoint(75, 50) << true;
    QTest::newRow("bottom-right pixel of D3") << QPoint(99, 74) << true;
    QTest::newRow("top-left pixel of D4, occupied") << QPoint(75, 75) << false;
    // Without the range test each point would name one of Black's legal
    // opening squares (26 or 44) by wrapping across row ends.
    QTest::newRow("right of row 2") << QPoint(10 * 25 + 5, 62) << false;
    QTest::newRow("left of row 4") << QPoint(-6 * 25 - 5, 112) << false;
    QTest::newRow("below the last row") << QPoint(-20 * 25 - 5, 8 * 25 + 1) << false;
  }
  void boardPointsToSquares() {
    QFETCH(QPoint, point);
    QFETCH(bool, played);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    SetUserTurn(form->game(), kOpeningDiagram, Black, 0);
    const GameState& st = form->game().State();
    QWidget* board = child("Image1");
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(87, 62));
    QTest::mouseMove(board, point);
    QTRY_VERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(),
             played ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    QTest::mouseRelease(board, Qt::LeftButton, {}, point);
    QCOMPARE(st.MoveNumber, played ? 2 : 0);  // the move and the computer's reply
    QCOMPARE(st.Board[19] != Empty, played);
  }

  void helpAndEditorWindowsShowOnce() {
    QWidget help, editor;
    help.setObjectName(QStringLiteral("help"));
    editor.setObjectName(QStringLiteral("editor"));
    form->SetForms(&help, &editor);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(child("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(child("BitBtn1"), Qt::LeftButton);
    QVERIFY(help.isVisible());
    QVERIFY(!editor.isVisible());
    QTest::mouseClick(child("Button6"), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) shown += top->isVisible() ? 1 : 0;
    QCOMPARE(shown, 3);
    // Both carry the game's icon.
    const QImage icon = form->windowIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    for (QWidget* w : {&help, &editor}) QCOMPARE(w->windowIcon().pixmap(32, 32).toImage(), icon);
  }

  // A loaded log replays with its animations; a key or a click during the
  // replay finishes it at once on the same board, log and scores. The log
  // list keeps its newest line in view.
  void replayFinishedAtOnce_data() {
    QTest::addColumn<bool>("click");
    QTest::newRow("key") << false;
    QTest::newRow("click") << true;
  }
  void replayFinishedAtOnce() {
    QFETCH(bool, click);
    // A game of 40 records, the user (Black) always taking the first legal
    // square.
    NullGameView quiet;
    StdRandom random;
    Game played(quiet, random);
    played.UseDefaultWeights();
    played.NewGame();
    played.Start();
    while (played.State().ActiveColor == Black && played.State().MoveNumber < 40) {
      int square = 0;
      while (square < 64 && !IsLegalMove(played.State().Board, Black, square)) ++square;
      if (square < 64)
        played.Play(square);
      else
        played.Pass();
    }
    QCOMPARE(played.State().ActiveColor, Black);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.log"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(
        FormatGameLog(Black, played.State().History, played.State().MoveNumber)));
    file.close();

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* log = child<QListWidget>("LogBox");
    auto load = [&] {
      QTimer::singleShot(0, [path] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
      });
      pacer.Clear();
      QTest::mouseClick(child("SpeedButton1"), Qt::LeftButton);
    };
    struct Seen {
      QStringList lines;
      QString scores;
      std::vector<int> board;
    };
    auto seen = [&] {
      Seen s;
      for (int i = 0; i < log->count(); ++i) s.lines << log->item(i)->text();
      s.scores = child<QLabel>("Label1")->text() + "/" + child<QLabel>("Label2")->text();
      s.board.assign(form->game().State().Board, form->game().State().Board + 64);
      return s;
    };

    load();
    const Seen whole = seen();
    const qsizetype wholeWaits = pacer.waits.size();
    QCOMPARE(whole.lines.size(), played.State().MoveNumber);
    QVERIFY(log->viewport()->rect().contains(log->visualItemRect(log->item(log->count() - 1))));
    const QImage wholeBoard = child("Image1")->grab().toImage();

    QTest::mouseClick(child("Button4"), Qt::LeftButton);  // the button resets at once
    QCOMPARE(log->count(), 0);
    pacer.onWait = [&](int count) {
      if (count != 30) return;
      // Queued, as a real key or click arrives while the replay blocks.
      QCoreApplication::postEvent(
          click ? static_cast<QObject*>(child("Image1")) : form.get(),
          click ? static_cast<QEvent*>(new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                       QPointF(5, 5), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier))
                : new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    load();
    pacer.onWait = nullptr;
    const Seen hurried = seen();
    QVERIFY2(pacer.waits.size() < 40, qPrintable(QString::number(pacer.waits.size())));
    QVERIFY(wholeWaits > 200);
    QCOMPARE(hurried.lines, whole.lines);
    QCOMPARE(hurried.scores, whole.scores);
    QVERIFY(hurried.board == whole.board);
    QCOMPARE(child("Image1")->grab().toImage(), wholeBoard);
    QCOMPARE(child("Image3")->pos(), QPoint(136, 8));
    QVERIFY(child("Button1")->isEnabled());
    QCOMPARE(form->game().State().ActiveColor, Black);
  }

  // The file dialogs open where the user's files live (the documents
  // folder, or home without one), never where the program was started, with
  // an empty name box; logs and tables each remember the folder of their
  // last file.
  void dialogsStartWhereFilesLive_data() {
    QTest::addColumn<bool>("documents");
    QTest::newRow("documents folder") << true;
    QTest::newRow("home folder only") << false;
  }
  void dialogsStartWhereFilesLive() {
    QFETCH(bool, documents);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
      else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QDir dir(home.path());
    if (documents) QVERIFY(dir.mkdir(QStringLiteral("Documents")));
    QVERIFY(dir.mkdir(QStringLiteral("logs")) && dir.mkdir(QStringLiteral("tables")));
    const QString start = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
    const QString logs = home.filePath(QStringLiteral("logs"));
    const QString tables = home.filePath(QStringLiteral("tables"));
    QFile game(logs + QStringLiteral("/worked.log"));
    QVERIFY(game.open(QIODevice::WriteOnly));
    game.write("2 2\r\n 2 27 19\r\n 2 27 18\r\n");
    game.close();
    QVERIFY(QDir::currentPath() != start);

    TForm3 editor(form->game());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    struct Seen {
      QString name, folder, nameBox;
    };
    QList<Seen> seen;
    // Answers the next file dialog with file (cancels it when empty).
    auto answer = [&](const QString& file) {
      AnswerNext<QFileDialog>([&seen, file](QFileDialog* d) {
        auto* nameBox = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen.append({d->objectName(), d->directory().absolutePath(),
                     nameBox ? nameBox->text() : QStringLiteral("<no name box>")});
        ChooseFile(d, file);
      });
    };
    // Clicks button, answers its dialog with file and checks where it opened.
    auto use = [&](QWidget* button, const QString& file, const char* name, const QString& folder) {
      const qsizetype before = seen.size();
      answer(file);
      QTest::mouseClick(button, Qt::LeftButton);
      if (seen.size() != before + 1) return false;
      const Seen& d = seen.last();
      if (d.name == QLatin1String(name) && d.folder == folder && d.nameBox.isEmpty()) return true;
      qWarning("%s in %s, name box \"%s\"", qPrintable(d.name), qPrintable(d.folder),
               qPrintable(d.nameBox));
      return false;
    };
    QWidget* openLog = child("SpeedButton1");
    QWidget* saveLog = child("SpeedButton2");
    QVERIFY(use(openLog, QString(), "OpenDialog1", start));  // cancelled: remembers nothing
    QVERIFY(use(openLog, logs + QStringLiteral("/worked.log"), "OpenDialog1", start));
    QCOMPARE(form->game().State().MoveNumber, 2);  // loaded: the user's turn
    QVERIFY(use(saveLog, logs + QStringLiteral("/again"), "SaveDialog1", logs));
    QVERIFY(QFile::exists(logs + QStringLiteral("/again.log")));
    // Tables have their own folder.
    QVERIFY(use(editor.SpeedButton2, tables + QStringLiteral("/mine"), "SaveDialog1", start));
    QVERIFY(QFile::exists(tables + QStringLiteral("/mine.tbl")));
    QVERIFY(use(editor.SpeedButton1, QString(), "OpenDialog1", tables));
    QVERIFY(use(openLog, QString(), "OpenDialog1", logs));
    QCOMPARE(seen.size(), 6);
  }

  // Message boxes go beside the board, never over it, and on the screen.
  void boxPlacement_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect board(100, 100, 200, 200);  // the box is 150 x 80, 8 px away
    QTest::newRow("right of the board") << QRect(0, 0, 800, 600) << QPoint(308, 100);
    QTest::newRow("moved up to stay on screen") << QRect(0, 0, 800, 150) << QPoint(308, 70);
    QTest::newRow("left when the right is off screen")
        << QRect(-400, 0, 750, 600) << QPoint(-58, 100);
    QTest::newRow("below when neither side has room") << QRect(50, 0, 300, 600) << QPoint(100, 308);
    QTest::newRow("above when nothing else fits") << QRect(50, 0, 300, 290) << QPoint(100, 12);
    QTest::newRow("centred when nothing fits") << QRect(100, 50, 250, 250) << QPoint(150, 135);
  }
  void boxPlacement() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    const QRect board(100, 100, 200, 200);
    const QPoint at = PlaceBeside(board, QSize(150, 80), screen, 8);
    QCOMPARE(at, expected);
    if (QTest::currentDataTag() != QByteArray("centred when nothing fits")) {
      QVERIFY(!QRect(at, QSize(150, 80)).intersects(board));
      QVERIFY(screen.contains(QRect(at, QSize(150, 80))));
    }
  }

  void messageBoxAnswers_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("icon");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes") << MessageKind::Question << int(QMessageBox::Yes)
                         << int(QMessageBox::NoIcon) << Answer::Yes;
    QTest::newRow("no") << MessageKind::Question << int(QMessageBox::No) << int(QMessageBox::NoIcon)
                        << Answer::No;
    QTest::newRow("ok plain") << MessageKind::Plain << int(QMessageBox::Ok)
                              << int(QMessageBox::NoIcon) << Answer::Ok;
    QTest::newRow("ok error") << MessageKind::Error << int(QMessageBox::Ok)
                              << int(QMessageBox::Critical) << Answer::Ok;
    QTest::newRow("ok warning") << MessageKind::Warning << int(QMessageBox::Ok)
                                << int(QMessageBox::Warning) << Answer::Ok;
    QTest::newRow("ok information")
        << MessageKind::Info << int(QMessageBox::Ok) << int(QMessageBox::Information) << Answer::Ok;
  }
  void messageBoxAnswers() {
    QFETCH(MessageKind, kind);
    QFETCH(int, button);
    QFETCH(int, icon);
    QFETCH(Answer, answer);
    int shownIcon = -1;
    QString shown;
    AnswerNext<QMessageBox>([&](QMessageBox* box) {
      shownIcon = box->icon();
      shown = box->windowTitle() + QLatin1Char('/') + box->text();
      ClickButton(box, QMessageBox::StandardButton(button));
    });
    QCOMPARE(form->MessageBox("まだ手はあります！", "パスできません", kind), answer);
    QCOMPARE(shown, QStringLiteral("パスできません/まだ手はあります！"));
    QCOMPARE(shownIcon, icon);
  }

  // The program without a display to show on: one line on the standard
  // error, and status 1 rather than an abort.
  void programWithoutADisplay_data() {
    QTest::addColumn<QString>("display");
    QTest::newRow("none") << QString();
    QTest::newRow("no such server") << QStringLiteral(":97");
  }
  void programWithoutADisplay() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    QFETCH(QString, display);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      env.remove(QLatin1String(name));
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("PULSE_SERVER"),
               QStringLiteral("unix:/nonexistent/ranvel-no-sound-server"));
    QProcess ranvel;
    ranvel.setProcessEnvironment(env);
    ranvel.start(QStringLiteral(RANVEL_EXECUTABLE), {});
    QVERIFY(ranvel.waitForFinished(20000));
    QCOMPARE(ranvel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ranvel.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(ranvel.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("画面に接続できません")), qPrintable(lines[0]));
#endif
  }

  // Ctrl+E, as the button's tooltip and the help say, opens the editor when
  // pressed on the keyboard of an X display with a window manager, wherever
  // the focus is. The level box has it when the window opens, and under X11
  // its field would take Ctrl+E ("end of line") for itself; the offscreen
  // platform binds no such key, so only a real display shows it.
  void ctrlEOpensTheEditor_data() {
    QTest::addColumn<int>("tabs");  // Tab presses before Ctrl+E
    QTest::newRow("level box, as the window opens") << 0;
    QTest::newRow("board") << 1;
    QTest::newRow("log") << 2;
  }
  void ctrlEOpensTheEditor() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    QFETCH(int, tabs);
    XSession x;
    QVERIFY(x.Start());
    QVERIFY(x.StartWindowManager());
    QProcess ranvel;
    StartProgram(x, ranvel);
    QVERIFY(ranvel.waitForStarted());
    const QStringList windows = x.WaitForWindows(QStringLiteral("Ranvel"), 15000);
    QCOMPARE(windows.size(), 1);
    x.XDoTool({"windowactivate", "--sync", windows.first()});
    for (int i = 0; i < tabs; ++i) x.XDoTool({"key", "Tab"});
    x.XDoTool({"key", "ctrl+e"});
    QCOMPARE(x.WaitForWindows(QStringLiteral("初段の評価値表"), 5000).size(), 1);
    ranvel.kill();
    ranvel.waitForFinished(5000);
#endif
  }

  // The program itself: a normal close ends it with status 0.
  void programExitsWithZeroAfterClose() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    XSession x;
    QVERIFY(x.Start());
    QProcess ranvel;
    StartProgram(x, ranvel);
    QVERIFY(ranvel.waitForStarted());
    const QStringList windows = x.WaitForWindows(QStringLiteral("Ranvel"), 15000);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(x.WindowSize(windows.first()), QStringLiteral("387x378"));
    // "終了": Button2 at 336, 224 of the window at 57, 125 (no window manager).
    x.XDoTool({"mousemove", "--sync", "403", "359", "click", "1"});
    QVERIFY(ranvel.waitForFinished(10000));
    QCOMPARE(ranvel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ranvel.exitCode(), 0);
#endif
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
