/*
 * Tells Qt's accessibility layer about the windows in three separate ways. NameControls picks a
 * table by the window's object name and writes its texts onto the widgets found there.
 * BoardFactory lets Qt build a BoardAccessible when the board is asked about; that object makes
 * its squares on demand and reads the live BoardView for each text, so no wording is cached. It
 * must be installed before the board is first queried, because Qt keeps the interface it already
 * made for an object. Log lines leave as events through the shared eventSink.
 */
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QWindow>
#include <utility>

#include "present/boardscreen.h"
#include "present/layout.h"
#include "ui/BoardView.h"
#include "ui/KeyboardPlay.h"

namespace {

// One table row. The object field is the key, matched against Qt object names, and the texts are
// UTF-8.
struct Naming {
  const char* object;
  const char* name;  // nullptr: the control's own text stays its name
  const char* description;
};

// The first row of each table names the window itself, the others its controls.
const Naming kForm2[] = {
    {"Form2", "説明", "Ranvel の遊び方の説明"},
    {"Memo1", "説明の文", "読むためだけの文。上下にスクロールできます"},
    {"Button1", "閉じる", "説明のウィンドウを閉じます"},
};

const Naming kForm3[] = {
    {"Form3", "初段の評価値表", "初段が使う、マスごとの評価値の表"},
    {"Label3", "列の文字", "表の上に並ぶ A から H"},
    {"Label5", "行の数字", "表の左に並ぶ 1 から 8"},
    {"SpeedButton1", "評価表のロード", "ファイルから評価値表を読みこみます"},
    {"SpeedButton2", "評価表のセーブ", "評価値表をファイルに保存します"},
    {"StringGrid1", "評価値表",
     "8 × 8 のマスの値。ひとつ書きかえると、対称なマスも同じ値になります"},
    {"Button1", "セット", "書きかえた値を、初段に使わせます"},
    {"Button2", "リセット", "書きかえる前の値に戻します"},
    {"Button3", "初期値", "はじめから入っている値に戻します"},
};

// findChild searches all descendants but not the window itself, hence the separate test for it. A
// row whose object name matches nothing is skipped silently, so a renamed control just loses its
// texts.
void Name(QWidget* window, const char* object, const char* name, const char* description) {
  QWidget* w =
      object == window->objectName() ? window : window->findChild<QWidget*>(QLatin1String(object));
  if (!w) return;
  if (name) w->setAccessibleName(QString::fromUtf8(name));
  w->setAccessibleDescription(QString::fromUtf8(description));
}

template <size_t N>
void Apply(QWidget* window, const Naming (&table)[N]) {
  for (const Naming& n : table) Name(window, n.object, n.name, n.description);
}

// A square and what it shows, in the board screen's words.
QString DescribeSquare(const BoardView& board, int square) {
  return QString::fromStdString(
      present::DescribeSquare(square, board.square(square), board.userMayPlace(square)));
}

// One square of the board, named by what it shows.
class SquareAccessible : public QAccessibleInterface {
 public:
  SquareAccessible(BoardFocus* board, int square) : board_(board), square_(square) {}

  // The QPointer turns null when the board widget is destroyed, so an interface still held
  // elsewhere reports itself invalid instead of touching a dead widget.
  bool isValid() const override { return !board_.isNull(); }
  // No QObject stands behind a square, so Qt can't look it up by object; BoardAccessible registers
  // it and keeps its id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(board_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && board_ ? DescribeSquare(*board_->board(), square_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!board_) return {};
    // Squares run row by row from the top left. With a width of 320 a cell is 40, so square 19
    // (column 3, row 2) starts at (120, 80) in the widget, which is then mapped to screen
    // coordinates.
    const int cell = board_->width() / 8;
    const QPoint corner = board_->mapToGlobal(QPoint(square_ % 8 * cell, square_ / 8 * cell));
    return QRect(corner, QSize(cell, cell));
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.focused = board_ && board_->hasFocus() && board_->square() == square_;
    return s;
  }

 private:
  QPointer<BoardFocus> board_;
  int square_;
};

// The board as a list of its 64 squares; its value is the focus square's
// words. The squares' interfaces are made when first asked for and live as
// long as the board's.
class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardFocus* board) : QAccessibleWidget(board, QAccessible::List) {}
  ~BoardAccessible() override {
    // Registration hands the squares to Qt's registry, so they are deleted through it by id. Id 0
    // means the square was never made, and a null lookup means it is already gone.
    for (QAccessible::Id id : ids_)
      if (id && QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return 64; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= 64) return nullptr;
    // Later calls return the same pointer, which indexOfChild relies on when it compares by
    // identity.
    if (!ids_[index]) {
      auto* square = new SquareAccessible(static_cast<BoardFocus*>(widget()), index);
      ids_[index] = QAccessible::registerAccessibleInterface(square);
    }
    return QAccessible::accessibleInterface(ids_[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Looks only at squares already made, so a search creates none.
    for (int i = 0; i < 64; ++i)
      if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const int cell = widget()->width() / 8;
    // A board narrower than 8 pixels gives a cell of 0, which must be caught before the divisions
    // below.
    if (!widget()->rect().contains(at) || cell <= 0) return nullptr;
    return child(at.y() / cell * 8 + at.x() / cell);
  }
  QAccessibleInterface* focusChild() const override {
    auto* board = static_cast<BoardFocus*>(widget());
    return board->hasFocus() ? child(board->square()) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      auto* board = static_cast<BoardFocus*>(widget());
      return DescribeSquare(*board->board(), board->square());
    }
    // Other texts, the accessible name among them, come from the widget as usual.
    return QAccessibleWidget::text(t);
  }

 private:
  // Mutable because child() is const yet fills it on first use.
  mutable QAccessible::Id ids_[64] = {};
};

QAccessibleInterface* BoardFactory(const QString& className, QObject* object) {
  // The cast rests on this class name check. Returning null lets Qt go on to its other ways of
  // making an interface.
  if (className == QLatin1String("BoardFocus") && object && object->isWidgetType())
    return new BoardAccessible(static_cast<BoardFocus*>(object));
  return nullptr;
}

}  // namespace

// Call it once the controls exist and have their object names, since only widgets present at the
// call are found. A window with another name is left unchanged.
void NameControls(QWidget* window) {
  const QString name = window->objectName();
  if (name == QLatin1String("Form1")) {
    for (const present::Control& c : present::MainWindowControls())
      Name(window, c.name, c.accessibleName, c.description);
    // "レベル" labels the level box for screen readers (a box's own name is
    // the level it shows).
    auto* levelLabel = window->findChild<QLabel*>(QStringLiteral("Label6"));
    if (levelLabel) levelLabel->setBuddy(window->findChild<QWidget*>(QStringLiteral("ComboBox1")));
  } else if (name == QLatin1String("Form2")) {
    Apply(window, kForm2);
  } else if (name == QLatin1String("Form3")) {
    Apply(window, kForm3);
  }
}

void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    return true;
  }();
  (void)installed;
}

void AnnounceLogLine(QListWidget* logBox) {
  // With no lines, item(-1) would be null and reading its text would crash.
  if (logBox->count() == 0) return;
  // Qt 6.4 has no announcement event of its own; a value change carrying
  // the text is what its bridges pass on for a control that isn't focused.
  QAccessibleValueChangeEvent event(logBox, logBox->item(logBox->count() - 1)->text());
  // The event lives on the stack, so a sink must copy what it wants to keep.
  TellScreenReaders(&event);
}

namespace {
// Never null, so TellScreenReaders calls it unchecked.
AccessibleEventSink eventSink = &QAccessible::updateAccessibility;
}

AccessibleEventSink SetAccessibleEventSink(AccessibleEventSink sink) {
  // Passing null restores Qt's own dispatch; passing the returned sink back undoes the change.
  return std::exchange(eventSink, sink ? sink : &QAccessible::updateAccessibility);
}

void TellScreenReaders(QAccessibleEvent* event) { eventSink(event); }
