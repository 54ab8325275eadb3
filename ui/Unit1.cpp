#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "present/layout.h"
#include "ui/Accessibility.h"
#include "ui/BoxPlacement.h"
#include "ui/ClickPlayer.h"
#include "ui/Controls.h"
#include "ui/KeyboardPlay.h"
#include "ui/MediaPlayer.h"
#include "ui/ReviewWindow.h"
#include "ui/SoundDevices.h"
#include "ui/WaveFile.h"
#include "widgets/CellLabel.h"
#include "widgets/FocusRing.h"
#include "widgets/PixelIcon.h"
#include "widgets/XpmPicture.h"

namespace {

// The pictures are compiled in as the XPM arrays they are written as, so
// they are decoded straight from the program's image: no file to open and no
// search through the image readers.
namespace xpm {
#include "resources/b.xpm"
#include "resources/b1.xpm"
#include "resources/black.xpm"
#include "resources/black1.xpm"
#include "resources/bw.xpm"
#include "resources/bw1.xpm"
#include "resources/green.xpm"
#include "resources/green1.xpm"
#include "resources/h.xpm"
#include "resources/h1.xpm"
#include "resources/help.xpm"
#include "resources/logopen.xpm"
#include "resources/logsave.xpm"
#include "resources/ranvel.xpm"
#include "resources/review.xpm"
#include "resources/w.xpm"
#include "resources/w1.xpm"
#include "resources/wb.xpm"
#include "resources/wb1.xpm"
#include "resources/white.xpm"
#include "resources/white1.xpm"
}  // namespace xpm

const QColor clTeal(0, 128, 128);
const QColor clLime(0, 255, 0);
const QColor clRed(255, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clAqua(0, 255, 255);
const QColor clYellow(255, 255, 0);
const QColor clWhite(255, 255, 255);
const QColor clBlack(0, 0, 0);

// Text colour, and background colour when the control paints one.
void SetColours(QWidget* widget, const QColor& text, const QColor& background = QColor()) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  if (background.isValid()) {
    pal.setColor(QPalette::Window, background);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(pal);
}

// A control's place and caption, as the layout has them.
QRect GeometryOf(const char* name) {
  const present::Rect& g = present::MainControl(name).geometry;
  return QRect(g.x, g.y, g.width, g.height);
}
void Place(QWidget* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(GeometryOf(name));
}
QString TextOf(const char* name) { return QString::fromUtf8(present::MainControl(name).text); }
QString ToolTipOf(const char* name) {
  return QString::fromUtf8(present::MainControl(name).tooltip);
}

struct LabelLook {
  QColor text;
  int pixels = 12;  // the character height
  bool bold = false;
  bool italic = false;
  Qt::Alignment align = Qt::AlignLeft;
  QColor background = {};  // invalid: transparent
  bool wordWrap = false;
};

// True when row i of a table holds the enum value i and the last row holds
// last: the table can be indexed by the enum.
template <typename Row, size_t N, typename Enum>
constexpr bool IndexedBy(const Row (&rows)[N], Enum Row::*key, Enum last) {
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(rows[i].*key) != i) return false;
  return static_cast<size_t>(last) == N - 1;
}

// The icon and buttons of each kind of message box. Rows in the order of
// MessageKind.
struct BoxLook {
  MessageKind kind;
  QMessageBox::Icon icon;
  bool yesNo;       // Yes and No, else OK
  bool yesDefault;  // Yes is the default button (of Yes and No)
};
constexpr BoxLook kBoxLooks[] = {
    {.kind = MessageKind::Plain, .icon = QMessageBox::NoIcon, .yesNo = false, .yesDefault = false},
    {.kind = MessageKind::Info,
     .icon = QMessageBox::Information,
     .yesNo = false,
     .yesDefault = false},
    {.kind = MessageKind::Warning,
     .icon = QMessageBox::Warning,
     .yesNo = false,
     .yesDefault = false},
    {.kind = MessageKind::Error,
     .icon = QMessageBox::Critical,
     .yesNo = false,
     .yesDefault = false},
    {.kind = MessageKind::Question, .icon = QMessageBox::NoIcon, .yesNo = true, .yesDefault = true},
    {.kind = MessageKind::Caution,
     .icon = QMessageBox::Warning,
     .yesNo = true,
     .yesDefault = false},
};
static_assert(IndexedBy(kBoxLooks, &BoxLook::kind, MessageKind::Caution));

}  // namespace

TForm1::TForm1(Pacer* pacer, QWidget* parent)
    : QWidget(parent), pacer_(pacer ? pacer : &ownPacer_), game_(*this, random_) {
  CreateControls();    // 1
  FormCreate();        // 2
  SetUpBoardView();    // 3
  FillLevelList();     // 4
  SetUpSound();        // 5: throws when "Sok.wav" can't be used
  SetUpBoardCanvas();  // 6
  random_.Seed();      // 7
  game_.NewGame();     // 8
}

TForm1::~TForm1() {
  review_.reset();
  if (cursorOverridden_) QGuiApplication::restoreOverrideCursor();
}

void TForm1::SetForms(QWidget* form2, QWidget* form3) {
  form2_ = form2;
  form3_ = form3;
  // The help window and the editor carry the game's icon too.
  for (QWidget* form : {form2, form3})
    if (form) {
      form->setWindowIcon(windowIcon());
      NameControls(form);
    }
}

QString TForm1::SoundFilePath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Sok.wav");
}

// --- construction ---

void TForm1::CreateControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(TextOf("Form1"));
  setWindowIcon(QIcon(QPixmap::fromImage(XpmPicture(xpm::ranvel))));
  // Minimise and close, no maximise; the size is fixed.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kSize);
  move(GeometryOf("Form1").topLeft());
  setFont(JapaneseFont(12));
  SetColours(this, palette().color(QPalette::WindowText), clTeal);
  setMouseTracking(true);

  auto label = [this](QWidget* parent, const char* name, const LabelLook& look) {
    auto* l = new QLabel(TextOf(name), parent);
    Place(l, name);
    l->setFont(JapaneseFont(look.pixels, look.bold, look.italic));
    l->setAlignment(look.align | Qt::AlignTop);
    l->setWordWrap(look.wordWrap);
    SetColours(l, look.text, look.background);
    return l;
  };
  auto image = [](QWidget* parent, const char* name) {
    auto* i = new TImage(parent);
    Place(i, name);
    return i;
  };
  auto button = [](QWidget* parent, const char* name) {
    auto* b = new QPushButton(TextOf(name), parent);
    Place(b, name);
    return b;
  };
  const QColor windowText = palette().color(QPalette::WindowText);

  // Top strip.
  Label7 = label(
      this, "Label7",
      {.text = clWhite, .pixels = 13, .bold = true, .align = Qt::AlignHCenter, .wordWrap = true});
  Shape2 = new TShape(TShape::Circle, clRed, this);
  Place(Shape2, "Shape2");
  Shape1 = new TShape(TShape::RoundRect, clLime, this);
  Place(Shape1, "Shape1");
  Image2 = image(this, "Image2");
  Label1 = label(this, "Label1",
                 {.text = clBlue, .pixels = 15, .bold = true, .align = Qt::AlignHCenter});
  Label4 = label(this, "Label4",
                 {.text = clRed, .pixels = 12, .bold = true, .italic = true, .background = clLime});
  Label2 = label(this, "Label2",
                 {.text = clBlue, .pixels = 15, .bold = true, .align = Qt::AlignHCenter});
  Image3 = image(this, "Image3");
  Label8 = label(this, "Label8", {.text = clWhite, .pixels = 13, .bold = true, .wordWrap = true});
  Label6 =
      label(this, "Label6", {.text = clWhite, .pixels = 12, .bold = true, .background = clTeal});
  ComboBox1 = new QComboBox(this);
  Place(ComboBox1, "ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->view()->setItemDelegate(new ItemHeightDelegate(12, ComboBox1));
  // The edit field shows the level; nothing but a choice from the list
  // changes it (no typing, pasting, dropping or input method).
  ComboBox1->lineEdit()->setReadOnly(true);
  ComboBox1->lineEdit()->setAcceptDrops(false);
  ComboBox1->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBox1->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBox1->installEventFilter(this);
  ComboBox1->lineEdit()->installEventFilter(this);
  ComboBox1->view()->installEventFilter(this);

  // Board area.
  constexpr CellLabel::Cells boardCells{.first = 0, .pitch = 25, .extent = 25};
  Label3 = new CellLabel(TextOf("Label3"), Qt::Horizontal, boardCells, this);
  Place(Label3, "Label3");
  SetColours(Label3, windowText, clWhite);
  Label5 = new CellLabel(TextOf("Label5"), Qt::Vertical, boardCells, this);
  Place(Label5, "Label5");
  SetColours(Label5, windowText, clWhite);
  Image1 = new BoardView(this);
  Place(Image1, "Image1");
  Image1->setMouseTracking(true);
  Image1->setUserMayPlace([this](int square) { return game_.UserMayPlace(square); });
  boardFocus_ = new BoardFocus(Image1);

  // Log panel.
  Label9 =
      label(this, "Label9", {.text = clAqua, .pixels = 12, .bold = true, .background = clTeal});
  auto speedButton = [this](const char* name, const char* const* glyph) {
    auto* s = new QToolButton(this);
    Place(s, name);
    s->setToolTip(ToolTipOf(name));
    s->setIcon(PixelIcon(QPixmap::fromImage(XpmPicture(glyph))));
    s->setIconSize(QSize(16, 15));
    s->setFocusPolicy(Qt::NoFocus);
    return s;
  };
  SpeedButton1 = speedButton("SpeedButton1", xpm::logopen);
  SpeedButton2 = speedButton("SpeedButton2", xpm::logsave);
  SpeedButton3 = speedButton("SpeedButton3", xpm::review);
  BitBtn1 = button(this, "BitBtn1");
  BitBtn1->setToolTip(ToolTipOf("BitBtn1"));
  BitBtn1->setIcon(PixelIcon(QPixmap::fromImage(XpmPicture(xpm::help))));
  BitBtn1->setIconSize(QSize(13, 13));
  LogBox = new QListWidget(this);
  Place(LogBox, "LogBox");
  LogBox->setItemDelegate(new ItemHeightDelegate(12, LogBox));
  LogBox->setUniformItemSizes(true);
  // A list box scrolls only vertically: a long line is cut at the right edge
  // rather than adding a horizontal bar once the vertical one appears.
  LogBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // Control column.
  // White captions on the window's teal beside a white box with a black
  // tick; greyed captions and boxes when disabled. Each box ends at the
  // window's edge, and a narrower gap between box and caption lets the
  // caption show whole there.
  auto* checkStyle = new CompactCheckBoxStyle(this);
  auto checkBox = [this, checkStyle](const char* name) {
    auto* c = new QCheckBox(TextOf(name), this);
    Place(c, name);
    c->setFont(JapaneseFont(12, true));
    c->setStyle(checkStyle);
    QPalette pal = c->palette();
    pal.setColor(QPalette::WindowText, clWhite);
    pal.setColor(QPalette::Text, clBlack);
    pal.setColor(QPalette::Base, clWhite);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(176, 176, 176));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(200, 200, 200));
    c->setPalette(pal);
    return c;
  };
  CheckBox2 = checkBox("CheckBox2");
  CheckBox1 = checkBox("CheckBox1");
  Button5 = button(this, "Button5");
  Button3 = button(this, "Button3");
  Button1 = button(this, "Button1");
  Button4 = button(this, "Button4");
  Button2 = button(this, "Button2");

  // Lower area.
  Button6 = button(this, "Button6");
  const LabelLook caption{.text = clBlack,
                          .pixels = 12,
                          .bold = true,
                          .align = Qt::AlignHCenter,
                          .background = clYellow};
  Label12 = label(this, "Label12", caption);
  // Each role's picture for small cells and for large ones.
  const struct {
    const char* role;
    TImage** small;
    const char* const* smallPicture;
    TImage** large;
    const char* const* largePicture;
  } pieces[8] = {{"green", &green, xpm::green, &green1, xpm::green1},
                 {"white", &white, xpm::white, &white1, xpm::white1},
                 {"black", &black, xpm::black, &black1, xpm::black1},
                 {"wb", &wb, xpm::wb, &wb1, xpm::wb1},
                 {"bw", &bw, xpm::bw, &bw1, xpm::bw1},
                 {"h", &h, xpm::h, &h1, xpm::h1},
                 {"w", &w, xpm::w, &w1, xpm::w1},
                 {"b", &b, xpm::b, &b1, xpm::b1}};
  for (int i = 0; i < 8; ++i) {
    const auto& piece = pieces[i];
    *piece.small = image(this, piece.role);
    (*piece.small)->setPicture(XpmPicture(piece.smallPicture));
    const QByteArray largeName = QByteArray(piece.role) + '1';
    *piece.large = image(this, largeName.constData());
    (*piece.large)->setPicture(XpmPicture(piece.largePicture));
  }
  Label11 = label(this, "Label11", caption);
  MediaPlayer1 = new TMediaPlayer(this);
  Place(MediaPlayer1, "MediaPlayer1");

  GroupBox1 = new QGroupBox(TextOf("GroupBox1"), this);
  Place(GroupBox1, "GroupBox1");
  GroupBox1->setFont(JapaneseFont(12, true));
  SetColours(GroupBox1, clBlack, clYellow);
  Image4 = image(GroupBox1, "Image4");
  StartB = button(GroupBox1, "StartB");
  Speed = label(GroupBox1, "Speed", {.text = clBlack, .pixels = 12});
  TrackBar1 = new QSlider(Qt::Horizontal, GroupBox1);
  Place(TrackBar1, "TrackBar1");
  TrackBar1->setRange(50, 500);
  TrackBar1->setValue(250);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  Label10 = label(GroupBox1, "Label10", {.text = clBlack, .pixels = 12, .bold = true});

  ArrangeStacking();
  SetTabOrder();

  // Events.
  connect(Image1, &TImage::mouseMoved, this, &TForm1::think);
  connect(Image1, &TImage::mouseReleased, this, &TForm1::select);
  // Enter or Space on the board's focus square plays there, as a click does.
  connect(boardFocus_, &BoardFocus::squareChosen, this, [this](int square) { game_.Play(square); });
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  // Every change of the tick, the user's or not, reaches the game.
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(StartB, &QPushButton::clicked, this, &TForm1::StartBClick);
  connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
  NameControls(this);
  ShowButtonFocusPlainly(this);
  // R and Ctrl+Q are easily pressed by mistake: while a game is in progress
  // they ask first. The buttons themselves act at once.
  AddButtonShortcuts(this, {{QStringLiteral("Button4"), [this] { game_.ResetAsking(); }},
                            {QStringLiteral("Button2"), [this] { game_.QuitAsking(); }}});
}

void TForm1::ArrangeStacking() {
  // Controls without a window of their own, each painted over the earlier
  // ones: Shape2 lies under the score panel and the labels, Image3 over the
  // board.
  QWidget* const painted[] = {Label9,  Image1,  Shape2,       Shape1,       Label1,      Label2,
                              Label3,  Label5,  Label4,       Label6,       Label7,      Label8,
                              green,   white,   wb,           black,        bw,          h,
                              green1,  white1,  black1,       wb1,          bw1,         h1,
                              w,       b,       w1,           b1,           Image2,      Image3,
                              Label11, Label12, SpeedButton3, SpeedButton2, SpeedButton1};
  for (QWidget* widget : painted) widget->raise();
  // Controls with a window of their own lie above all of them.
  QWidget* const windowed[] = {LogBox,  Button1,      Button2,   Button3,   Button4,
                               Button5, Button6,      CheckBox1, CheckBox2, ComboBox1,
                               BitBtn1, MediaPlayer1, GroupBox1};
  for (QWidget* widget : windowed) widget->raise();
}

void TForm1::SetTabOrder() {
  // The order the controls stand in: the level box, the board, the log,
  // then the right-hand column from the top (help, the two check boxes, the
  // game buttons 開始, パス, 待った, リセット, 終了), the editor's button
  // under the board, the animation group and the media player bar.
  QList<QWidget*> order = {ComboBox1, boardFocus_, LogBox,  BitBtn1,  CheckBox2,
                           CheckBox1, Button5,     Button3, Button1,  Button4,
                           Button2,   Button6,     StartB,  TrackBar1};
  for (int i = 0; i < TMediaPlayer::kButtonCount; ++i) order.append(MediaPlayer1->button(i));
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  for (QWidget* widget : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label5),
                          static_cast<QWidget*>(Image1)})
    widget->setFocusPolicy(Qt::NoFocus);
}

void TForm1::FormCreate() { game_.UseDefaultWeights(); }

void TForm1::SetUpBoardView() {
  // Boards wider than 207 pixels (cells over 25 pixels) use the large
  // pictures.
  TImage* const small[8] = {green, white, black, wb, bw, h, w, b};
  TImage* const large[8] = {green1, white1, black1, wb1, bw1, h1, w1, b1};
  TImage* const* set = Image1->width() / 8 > 25 ? large : small;
  for (int i = 0; i < 8; ++i) PieceSet[i] = &set[i]->picture();
  Image1->SetUpBoardView(PieceSet);
  SlideHome = Image3->pos();
}

void TForm1::FillLevelList() {
  for (const char* name : kLevelNames) ComboBox1->addItem(QString::fromUtf8(name));
  ComboBox1->setCurrentIndex(0);
  game_.SetLevel(0);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox1Change);
}

void TForm1::SetUpSound() {
  // Until the sound server has been asked, the window is that of a machine
  // without a device: no clicks, "sound" unchecked and greyed, the player
  // closed with its buttons inactive. Asking loads the sound server's
  // client libraries, which the window need not wait for: it is done after
  // the first paint, unless the answer decides the start-up itself.
  CheckBox2->setEnabled(false);
  // The failures of "Sok.wav" that really happen (no file, no right to read
  // it, not a wave file) are found here at the cost of 12 bytes read. With
  // a device they end the start-up before the window shows; without one
  // the game runs silently.
  const QString problem = WaveFileProblem(SoundFilePath());
  if (!problem.isEmpty()) {
    if (HasSoundOutput()) throw std::runtime_error(problem.toStdString());
    return;
  }
  soundPending_ = true;
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!painted_) {
    painted_ = true;
    QTimer::singleShot(0, this, &TForm1::firstPainted);
  }
  if (soundPending_) {
    soundPending_ = false;
    QTimer::singleShot(0, this, &TForm1::StartSound);
  }
}

void TForm1::StartSound() {
  if (!HasSoundOutput()) return;
  CheckBox2->setEnabled(true);
  CheckBox2->setChecked(true);
  // Shown at once: loading the media system below holds this thread for a
  // while, up to seconds on a busy machine.
  CheckBox2->repaint();
  QFile wave(QStringLiteral(":/WAVE1"));
  wave.open(QIODevice::ReadOnly);
  clickPlayer_ = std::make_unique<ClickPlayer>(wave.readAll());
  MediaPlayer1->setFileName(SoundFilePath());
  try {
    MediaPlayer1->Open();
  } catch (const std::runtime_error& e) {
    // The same box and the same end as a start-up that fails before the
    // window shows.
    hide();
    QMessageBox::critical(nullptr, QStringLiteral("Ranvel"), QString::fromUtf8(e.what()));
    QCoreApplication::exit(1);
  }
}

void TForm1::SetUpBoardCanvas() { Image1->SetUpBoardCanvas(); }

// --- board view ---

void TForm1::PutPicture(int square, Piece picture) { Image1->PutPicture(square, picture); }

void TForm1::DrawCell(int square, int colour) { Play(present::CellSteps(square, colour)); }

void TForm1::SlidePiece(int square) { Play(present::SlideSteps(square, BoardGeometry())); }

present::BoardPlace TForm1::BoardGeometry() const {
  return {.left = Image1->x(),
          .top = Image1->y(),
          .cell = Image1->cellSize(),
          .homeX = SlideHome.x(),
          .homeY = SlideHome.y()};
}

void TForm1::Play(const present::Steps& steps) {
  for (const present::Step& step : steps) {
    // A hurried replay shows where each animation ends, at once.
    if (Hurried() && !step.lasting) continue;
    const bool frame = step.frame && !Hurried();
    switch (step.kind) {
      case present::StepKind::Picture:
        PutPicture(step.square, step.piece);
        if (frame) pacer_->Repaint(Image1);
        break;
      case present::StepKind::DemoPicture: {
        QPainter p(&Image4->canvas());
        p.drawImage(0, 0, PiecePicture(step.piece));
        p.end();
        if (frame)
          pacer_->Repaint(Image4);
        else
          Image4->update();
        break;
      }
      case present::StepKind::Slide:
        Image3->move(step.x, step.y);
        if (frame) pacer_->Repaint(Image3);
        break;
      case present::StepKind::Click:
        PlayClick();
        break;
      case present::StepKind::Hold:
        Hold(step.ms);
        break;
      case present::StepKind::HoldInterval:
        // The track bar may move meanwhile: its value is read at every hold.
        pacer_->Wait(AnimInterval);
        break;
    }
  }
}

namespace {

// Takes the keys and clicks that reach the window's widgets while it is
// installed: none is delivered, and a key press, a shortcut or a mouse
// press counts as a request. Other windows (a closing dialog's leftovers)
// get their events as usual.
class InputCatcher final : public QObject {
 public:
  explicit InputCatcher(QWidget* window) : window_(window) {}
  bool caught = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        caught = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::Wheel:
        return true;
      default:
        return false;
    }
  }

 private:
  QWidget* window_;
};

}  // namespace

void TForm1::Hold(int ms) {
  if (Hurried()) return;
  pacer_->Wait(ms);
  if (Replaying()) TakeHurryRequest();
}

void TForm1::TakeHurryRequest() {
  InputCatcher catcher(this);
  QCoreApplication::instance()->installEventFilter(&catcher);
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&catcher);
  if (catcher.caught) hurry_ = true;
}

void TForm1::DrawHintNumber(int square, long long value) { Image1->DrawHintNumber(square, value); }

void TForm1::DrawChoiceCircle(int square) { Image1->DrawChoiceCircle(square); }

void TForm1::ResetDemoPicture() { Play(present::GameClearedSteps()); }

void TForm1::StartBClick() { Play(present::DemoSteps()); }

void TForm1::TrackBar1Change() { AnimInterval = TrackBar1->value(); }

// --- the game's events ---

void TForm1::GameCleared() { ResetDemoPicture(); }

void TForm1::SquareShown(int square, SquareLook look) {
  PutPicture(square, present::PieceOf(look));
}

void TForm1::DiscPlaced(int square, int colour, Mover by) {
  Play(present::DiscPlacedSteps(square, colour, by, BoardGeometry()));
}

void TForm1::DiscTurned(int square, int colour) { Play(present::DiscTurnedSteps(square, colour)); }

void TForm1::DiscTakenBack(int square) { Play(present::DiscTakenBackSteps(square)); }

void TForm1::DiscTurnedBack(int square, int colour) {
  Play(present::DiscTurnedBackSteps(square, colour));
}

void TForm1::MoveValueShown(int square, long long value) { DrawHintNumber(square, value); }

void TForm1::ComputerChoiceShown(int square) { DrawChoiceCircle(square); }

void TForm1::ScoresChanged(int user, int computer) {
  Label1->setText(QString::number(user));
  Label2->setText(QString::number(computer));
}

void TForm1::LogLineAdded(const std::string& line) {
  // The newest line is kept in view; the selection stays as it is.
  LogBox->addItem(QString::fromStdString(line));
  LogBox->scrollToBottom();
  AnnounceLogLine(LogBox);
}

void TForm1::LogCleared() { LogBox->clear(); }

void TForm1::TurnChanged(TurnState state) {
  turnState_ = state;
  // A game to look back on: the finished one kept while no game is played.
  SpeedButton3->setEnabled(state == TurnState::Idle && !game_.FinishedLog().empty());
  hurry_ = false;
  // The computer's choice that follows its turn's start blocks painting.
  ShowTurnState(state, state == TurnState::ComputerTurn);
}

void TForm1::SidesChanged(int userColour) {
  if (userColour == Black)
    SetColourPictures(Piece::b, Piece::w);
  else if (userColour == White)
    SetColourPictures(Piece::w, Piece::b);
  else
    ClearColourPictures();
}

void TForm1::PointerChanged(Pointer pointer) {
  switch (pointer) {
    case Pointer::Normal:
      SetCursor(Cursor::Arrow);
      break;
    case Pointer::NoPlace:
      SetCursor(Cursor::No);
      break;
    case Pointer::Busy:
      SetCursor(Cursor::HourGlass);
      break;
  }
}

void TForm1::QuitRequested() { close(); }

Answer TForm1::Ask(Prompt prompt, const std::string& detail) {
  const PromptWords words = WordsOf(prompt, detail);
  return MessageBox(words.text, words.caption, words.kind);
}

// --- the controls' handlers ---

void TForm1::Button5Click() { game_.Start(); }

void TForm1::Button3Click() { game_.Pass(); }

void TForm1::Button1Click() { game_.TakeBack(); }

void TForm1::Button4Click() { game_.NewGame(); }

void TForm1::Button2Click() { game_.Quit(); }

void TForm1::CheckBox1Click() { game_.SetHints(CheckBox1->isChecked()); }

void TForm1::ComboBox1Change() { game_.SetLevel(ComboBox1->currentIndex()); }

void TForm1::SpeedButton1Click() { game_.LoadLog(); }

void TForm1::SpeedButton2Click() { game_.SaveLog(); }

void TForm1::SpeedButton3Click() {
  if (turnState_ != TurnState::Idle || game_.FinishedLog().empty()) return;
  const GameLogResult parsed = ParseGameLog(game_.FinishedLog());
  if (!parsed.ok()) return;
  if (!review_) {
    review_ = std::make_unique<ReviewWindow>(PieceSet);
    review_->setWindowIcon(windowIcon());
    // It doesn't keep the program running once the main window has closed.
    review_->setAttribute(Qt::WA_QuitOnClose, false);
  }
  review_->Open(parsed.log);
  ShowInsideScreen(*review_);
}

void TForm1::select(int x, int y) { game_.Play(Image1->squareAt(x, y)); }

void TForm1::think(int x, int y) { game_.PointerOverBoard(Image1->squareAt(x, y)); }

void TForm1::carrow() { game_.PointerOverBackground(); }

// --- controls ---

void TForm1::ShowTurnState(TurnState state, bool repaintNow) {
  const present::TurnLook look = present::TurnLookOf(state);
  Shape2->move(look.markerLeft, Shape2->y());
  Button5->setEnabled(!look.gameButtons);
  for (QPushButton* button : {Button1, Button3, Button4}) button->setEnabled(look.gameButtons);
  if (repaintNow) pacer_->Repaint(Shape2);
}

void TForm1::SetColourPictures(Piece user, Piece computer) {
  Image2->setPicture(PiecePicture(user));
  Image3->setPicture(PiecePicture(computer));
}

void TForm1::ClearColourPictures() {
  Image2->clearPicture();
  Image3->clearPicture();
}

bool TForm1::HintChecked() const { return CheckBox1->isChecked(); }

void TForm1::SetCursor(Cursor cursor) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (cursor) {
    case Cursor::Arrow:
      shape = Qt::ArrowCursor;
      break;
    case Cursor::No:
      shape = Qt::ForbiddenCursor;
      break;
    case Cursor::HourGlass:
      shape = Qt::WaitCursor;
      break;
  }
  // The cursor is application-wide; one override of ours at most.
  if (cursorOverridden_) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
    cursorOverridden_ = true;
  }
}

void TForm1::PlayClick() {
  if (Hurried()) return;
  if (CheckBox2->isChecked() && clickPlayer_) clickPlayer_->Play();  // restarts a playing click
}

Answer TForm1::MessageBox(const std::string& text, const std::string& caption, MessageKind kind) {
  const BoxLook& look = kBoxLooks[static_cast<int>(kind)];
  QMessageBox box(this);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  box.setIcon(look.icon);
  if (look.yesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(look.yesDefault ? QMessageBox::Yes : QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  WidenForCaption(box);
  PlaceBesideBoard(box);
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return look.yesNo ? Answer::No : Answer::Ok;
  }
}

void TForm1::PlaceBesideBoard(QWidget& box) {
  box.adjustSize();
  // The box's frame is not known before it is shown; the main window's own
  // frame, drawn by the same window manager, stands in for it.
  const QRect outer = frameGeometry(), inner = geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QRect board(Image1->mapToGlobal(QPoint(0, 0)), Image1->size());
  QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect available = where ? where->availableGeometry() : QRect();
  if (available.isEmpty()) return;
  const QSize frameSize = box.size().grownBy(frame);
  box.move(PlaceBeside(board, frameSize, available, 8));
}

std::string TForm1::ChooseLogToSave() { return logFiles_.Ask(this, true).toStdString(); }

std::string TForm1::ChooseLogToOpen() {
  const QString path = logFiles_.Ask(this, false);
  // The replay that follows blocks painting: the closed dialog's image would
  // stay on the window unless it is dealt with now. The window manager takes
  // the dialog's frame away on its own time, so the window's exposed parts
  // are painted as they come for a short while, then the whole window.
  QElapsedTimer settling;
  settling.start();
  while (settling.elapsed() < 150) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
  repaint();
  return path.toStdString();
}

void TForm1::KeepInsideScreen(QWidget& window) {
  QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect available = where ? where->availableGeometry() : QRect();
  if (available.isEmpty()) return;
  // A window not yet framed by the window manager: the main window's frame
  // stands in for its own.
  const bool framed = window.isVisible() && window.frameGeometry() != window.geometry();
  const QWidget& model = framed ? window : *this;
  const QRect outer = model.frameGeometry(), inner = model.geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QRect whole = window.geometry().marginsAdded(frame);
  QPoint at = whole.topLeft();
  at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - whole.width())));
  at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - whole.height())));
  if (at != whole.topLeft()) window.move(at);  // move() places the frame's corner
}

void TForm1::ShowInsideScreen(QWidget& window) {
  KeepInsideScreen(window);
  window.show();
  window.raise();
  window.activateWindow();
  // The window manager places a new window on its own when it maps it: the
  // placement it chose is checked once it is known.
  QTimer::singleShot(250, &window, [this, &window] { KeepInsideScreen(window); });
}

void TForm1::BitBtn1Click() {
  if (!form2_) return;
  ShowInsideScreen(*form2_);
}

void TForm1::Button6Click() {
  if (!form3_) return;
  ShowInsideScreen(*form3_);
}

// --- events ---

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  // Only over the window's own background: a move over a control that
  // doesn't take it reaches the window too.
  if (!childAt(event->position().toPoint())) carrow();
  QWidget::mouseMoveEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool levelBox =
      watched == ComboBox1 || watched == ComboBox1->lineEdit() || watched == ComboBox1->view();
  if (levelBox) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return ComboBox1KeyDown(event, watched);
      case QEvent::InputMethod:
        return ComboBox1KeyPress(event);
      case QEvent::ShortcutOverride:
        // Its field takes no key for itself (the key presses stop above),
        // so it claims none before the window's shortcuts either: under X11
        // it would keep Ctrl+E ("end of line") from the editor's button.
        return watched != ComboBox1->view();
      case QEvent::Wheel:
        // The wheel would step through the levels like the arrow keys.
        return watched == ComboBox1;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TForm1::ComboBox1KeyDown(QEvent* event, QObject* watched) {
  // Escape only closes the open list, which changes nothing.
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == ComboBox1->view() && key->key() == Qt::Key_Escape) return false;
  // Tab and Shift+Tab move the focus on, as they do from every control.
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (tab && watched != ComboBox1->view() &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  return true;
}

bool TForm1::ComboBox1KeyPress(QEvent*) {
  // Composed text never reaches the edit field.
  return true;
}
