#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QWindow>
#include <utility>

#include "present/boardscreen.h"
#include "ui/BoardView.h"
#include "ui/KeyboardPlay.h"

namespace {

struct Naming {
  const char* object;
  const char* name;  // nullptr: the control's own text stays its name
  const char* description;
};

const Naming kForm1[] = {
    {"Form1", "Ranvel", "コンピュータと対戦するリバーシの画面"},
    {"Label7", "あなた", "あなたの側。あなたの番のときは、赤い丸が後ろに出ます"},
    {"Shape2", "手番のしるし",
     "赤い丸。あなたの番なら「YOU」、コンピュータの番なら「COMPUTER」の後ろに出ます"},
    {"Shape1", "得点パネル", "石の数をくらべる緑のわく"},
    {"Image2", "あなたの色", "あなたの石の色の絵"},
    {"Label1", nullptr, "あなたの石の数"},
    {"Label4", "対", "あなたとコンピュータの石の数のあいだ"},
    {"Label2", nullptr, "コンピュータの石の数"},
    {"Image3", "コンピュータの色",
     "コンピュータの石の色の絵。コンピュータが打つとき、この石が盤へすべります"},
    {"Label8", "コンピュータ", "コンピュータの側。コンピュータの番のときは、赤い丸が後ろに出ます"},
    {"Label6", "レベル", "右の箱の見出し"},
    {"ComboBox1", "レベル", "コンピュータの強さ。初心者、一級、初段、名人から、マウスで選びます"},
    {"Label3", "列の文字", "盤の上に並ぶ A から H"},
    {"Label5", "行の数字", "盤の左に並ぶ 1 から 8"},
    {"Image1", "盤の絵", "8 × 8 のマスに、石とヒントが描かれます"},
    {"BoardFocus", "盤面", "矢印キーでマスを選び、Enter かスペースで石を置きます"},
    {"Label9", "対戦ログ", "下の一覧の見出し"},
    {"SpeedButton1", "ログのロード", "保存したゲームを読みこんで、盤の上で再生します"},
    {"SpeedButton2", "ログのセーブ", "今のゲームをファイルに保存します"},
    {"SpeedButton3", "対局の振り返り", "終わったゲームをふり返るウィンドウを開きます"},
    {"BitBtn1", "ヘルプ", "説明のウィンドウを開きます"},
    {"LogBox", "対戦ログ", "打った手が順に並びます。新しい手は読み上げられます"},
    {"CheckBox2", "サウンド", "チェックすると、石を置くときと裏返すときに音が鳴ります"},
    {"CheckBox1", "ヒント", "チェックすると、置けるマスと評価値が盤に出ます"},
    {"Button5", "開始", "ゲームを始めます"},
    {"Button3", "パス", "置けるマスがどこにもないときに押します"},
    {"Button1", "待った", "自分がひとつ前に打つ前の局面に戻します"},
    {"Button4", "リセット", "ゲームをやめて、最初の局面に戻します"},
    {"Button2", "終了", "Ranvel を終わります"},
    {"Button6", "初段の評価値表設定", "初段が使う評価値表のウィンドウを開きます"},
    {"Label12", "コマのイメージ", "下に並ぶコマの絵の見出し"},
    {"green", "緑のマスの絵", "小さい盤で使う、空きマスの絵"},
    {"white", "白のコマの絵", "小さい盤で使う、白のコマの絵"},
    {"black", "黒のコマの絵", "小さい盤で使う、黒のコマの絵"},
    {"wb", "裏返る白の絵", "小さい盤で使う、裏返る途中の白い面の絵"},
    {"bw", "裏返る黒の絵", "小さい盤で使う、裏返る途中の黒い面の絵"},
    {"h", "ヒントの絵", "小さい盤で使う、置けるマスの青い丸の絵"},
    {"w", "白の色の絵", "小さい盤で使う、白の色を示す絵"},
    {"b", "黒の色の絵", "小さい盤で使う、黒の色を示す絵"},
    {"green1", "大きい緑のマスの絵", "大きい盤で使う、空きマスの絵"},
    {"white1", "大きい白のコマの絵", "大きい盤で使う、白のコマの絵"},
    {"black1", "大きい黒のコマの絵", "大きい盤で使う、黒のコマの絵"},
    {"wb1", "大きい裏返る白の絵", "大きい盤で使う、裏返る途中の白い面の絵"},
    {"bw1", "大きい裏返る黒の絵", "大きい盤で使う、裏返る途中の黒い面の絵"},
    {"h1", "大きいヒントの絵", "大きい盤で使う、置けるマスの青い丸の絵"},
    {"w1", "大きい白の色の絵", "大きい盤で使う、白の色を示す絵"},
    {"b1", "大きい黒の色の絵", "大きい盤で使う、黒の色を示す絵"},
    {"Label11", "サウンド", "下のメディアバーの見出し"},
    {"MediaPlayer1", "メディアバー", "音のファイル Sok.wav を鳴らすボタンの列"},
    {"GroupBox1", "アニメーション", "コマが裏返る動きを、ゆっくり見られます"},
    {"Image4", "アニメーションのコマ", "「Start」で裏返るコマ"},
    {"StartB", "スタート", "となりのコマを３回裏返して見せます"},
    {"Speed", "間隔", "右のつまみの見出し"},
    {"TrackBar1", "間隔", "アニメーションの１こまの時間。50 から 500 ミリ秒まで"},
    {"Label10", "50 から 500 ミリ秒", "つまみの目もり"},
};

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

template <size_t N>
void Apply(QWidget* window, const Naming (&table)[N]) {
  for (const Naming& n : table) {
    QWidget* w = n.object == window->objectName()
                     ? window
                     : window->findChild<QWidget*>(QLatin1String(n.object));
    if (!w) continue;
    if (n.name) w->setAccessibleName(QString::fromUtf8(n.name));
    w->setAccessibleDescription(QString::fromUtf8(n.description));
  }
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

  bool isValid() const override { return !board_.isNull(); }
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
    for (QAccessible::Id id : ids_)
      if (id && QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return 64; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= 64) return nullptr;
    if (!ids_[index]) {
      auto* square = new SquareAccessible(static_cast<BoardFocus*>(widget()), index);
      ids_[index] = QAccessible::registerAccessibleInterface(square);
    }
    return QAccessible::accessibleInterface(ids_[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < 64; ++i)
      if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const int cell = widget()->width() / 8;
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
    return QAccessibleWidget::text(t);
  }

 private:
  mutable QAccessible::Id ids_[64] = {};
};

QAccessibleInterface* BoardFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("BoardFocus") && object && object->isWidgetType())
    return new BoardAccessible(static_cast<BoardFocus*>(object));
  return nullptr;
}

}  // namespace

void NameControls(QWidget* window) {
  const QString name = window->objectName();
  if (name == QLatin1String("Form1")) {
    Apply(window, kForm1);
    // "レベル" labels the level box for screen readers (a box's own name is
    // the level it shows).
    auto* levelLabel = window->findChild<QLabel*>(QStringLiteral("Label6"));
    if (levelLabel) levelLabel->setBuddy(window->findChild<QWidget*>(QStringLiteral("ComboBox1")));
    // The media player bar's buttons are named by their tooltips.
    if (QWidget* bar = window->findChild<QWidget*>(QStringLiteral("MediaPlayer1")))
      for (auto* button : bar->findChildren<QAbstractButton*>()) {
        button->setAccessibleName(button->toolTip());
        button->setAccessibleDescription(QStringLiteral("メディアバーのボタン"));
      }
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
  if (logBox->count() == 0) return;
  // Qt 6.4 has no announcement event of its own; a value change carrying
  // the text is what its bridges pass on for a control that isn't focused.
  QAccessibleValueChangeEvent event(logBox, logBox->item(logBox->count() - 1)->text());
  TellScreenReaders(&event);
}

namespace {
AccessibleEventSink eventSink = &QAccessible::updateAccessibility;
}

AccessibleEventSink SetAccessibleEventSink(AccessibleEventSink sink) {
  return std::exchange(eventSink, sink ? sink : &QAccessible::updateAccessibility);
}

void TellScreenReaders(QAccessibleEvent* event) { eventSink(event); }
