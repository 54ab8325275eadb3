#include "ui/Unit3.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "game/game.h"
#include "game/weightsfile.h"
#include "present/numbertext.h"
#include "resources/forms/diskette.xpm"
#include "resources/forms/open_folder.xpm"
#include "widgets/CellLabel.h"
#include "widgets/FitNumber.h"
#include "widgets/FocusRing.h"
#include "widgets/Fonts.h"
#include "widgets/PixelIcon.h"
#include "widgets/XpmPicture.h"

namespace {

constexpr int kCellSize = 24;  // a cell's inside, without its grid line

// A decimal integer with an optional sign in the 32-bit signed range.
bool ToInt32(const QString& text, int* value) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

}  // namespace

// Paints the cells of StringGrid1 and runs its in-place editor: the
// character filter sees every key before the editor and the view do, and
// each change of the edited text goes through the mirror rule.
class WeightCellDelegate : public QStyledItemDelegate {
 public:
  explicit WeightCellDelegate(TForm3* form) : QStyledItemDelegate(form), form_(form) {}

  // White for one cell of each symmetry class (row <= column <= 3), lime
  // elsewhere; the text right-aligned and vertically centred, 3 pixels
  // inside the cell's sides so that neighbouring numbers never run together
  // (a number too wide for that is drawn smaller, then clipped). The
  // current cell, the one typing changes, has a dark blue frame 2 pixels
  // wide.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int c = index.column();
    const int r = index.row();
    const QColor colour = (r <= c && c <= 3) ? QColor(255, 255, 255) : QColor(0, 255, 0);
    painter->save();
    painter->fillRect(option.rect, colour);
    QString text = index.data(Qt::EditRole).toString();
    const QRect room = option.rect.adjusted(3, 1, -3, -1);
    QFont font = form_->StringGrid1->font();
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > room.width())
      font.setPixelSize(font.pixelSize() - 1);
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (ok && QFontMetrics(font).horizontalAdvance(text) > room.width()) {
      // A number too long even in the smallest type is counted in 万 or 億
      // (its full value is the cell's tooltip), rather than clipped to its
      // last digits, which would read as another number.
      const FittedNumber fitted =
          FitNumber(present::NumberTexts(number), form_->StringGrid1->font(), room.width(), 7);
      text = fitted.text;
      font = fitted.font;
    }
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->setClipRect(option.rect);
    painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (index == form_->StringGrid1->currentIndex()) {
      // Four bars on the cell's edge, its two outer left corner pixels
      // open. Bars rather than a stroked outline: a scaled screen shows the
      // same pixels enlarged, where an outline would be drawn anew.
      const QRect cell = option.rect;
      const QColor navy(0, 0, 128);
      painter->fillRect(QRect(cell.left() + 1, cell.top(), cell.width() - 1, 2), navy);
      painter->fillRect(QRect(cell.left() + 1, cell.bottom() - 1, cell.width() - 1, 2), navy);
      painter->fillRect(QRect(cell.left(), cell.top() + 1, 2, cell.height() - 2), navy);
      painter->fillRect(QRect(cell.right() - 1, cell.top(), 2, cell.height()), navy);
    }
    painter->restore();
  }

  // The full value of a cell whose number is too long to show in full.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    const QString text = index.data(Qt::EditRole).toString();
    if (event->type() == QEvent::ToolTip && text.size() > 4) {
      QToolTip::showText(event->globalPos(), text, view);
      return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("InplaceEdit"));
    editor->setFrame(false);
    editor->setFont(form_->StringGrid1->font());
    const QPersistentModelIndex cell(index);
    TForm3* form = form_;
    QObject::connect(editor, &QLineEdit::textEdited, form, [form, cell](const QString& text) {
      if (!cell.isValid()) return;
      form->SetCell(cell.column(), cell.row(), text);
      form->StringGrid1SetEditText(cell.column(), cell.row(), text);
    });
    return editor;
  }

  // Only when the text differs, so that storing the edited text into its own
  // cell does not move the editor's cursor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() != text) line->setText(text);
  }

  // End of editing: the cell keeps the text and its images get it once more.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (!form_) return;
    const QString text = static_cast<QLineEdit*>(editor)->text();
    form_->SetCell(index.column(), index.row(), text);
    form_->StringGrid1SetEditText(index.column(), index.row(), text);
  }

 protected:
  // The view installs this filter on the editor before it shows it; the
  // character filter runs first so that a discarded Enter, Tab or Escape
  // neither commits nor closes the editor.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (form_ && form_->FilterTyping(object, event)) return true;
    return QStyledItemDelegate::eventFilter(object, event);
  }

 public:
  // The window is being destroyed: the editor's last events (focus and hide
  // while the window closes) must no longer reach it.
  void Detach() { form_ = nullptr; }

 private:
  TForm3* form_;
};

TForm3::~TForm3() {
  // QWidget's destructor still closes the window and the grid's editor, and
  // the delegate filters the editor's events; by then this object is only a
  // QWidget, so the delegate lets go of it first.
  if (auto* delegate = dynamic_cast<WeightCellDelegate*>(StringGrid1->itemDelegate()))
    delegate->Detach();
}

TForm3::TForm3(Game& game, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("初段の評価値表"));
  setFont(JapaneseFont(12));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(224, 242);
  move(414, 77);

  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);

  // The column letters and row numbers, each on its cell: one pixel of the
  // grid's border, then a cell and its grid line per step.
  constexpr CellLabel::Cells gridCells{.first = 1, .pitch = kCellSize + 1, .extent = kCellSize};
  Label3 = new CellLabel(QStringLiteral("   A    B    C    D    E     F    G    H"), Qt::Horizontal,
                         gridCells, this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(16, 2, 201, 11);
  Label3->setPalette(white);
  Label3->setAutoFillBackground(true);

  Label5 = new CellLabel(QStringLiteral(" 1  2  3  4  5  6  7  8"), Qt::Vertical, gridCells, this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setGeometry(4, 16, 9, 201);
  Label5->setPalette(white);
  Label5->setAutoFillBackground(true);

  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setGeometry(2, 223, 18, 18);
  SpeedButton1->setIcon(PixelIcon(QPixmap::fromImage(XpmPicture(open_folder_xpm))));
  SpeedButton1->setIconSize(QSize(16, 15));
  SpeedButton1->setToolTip(QStringLiteral("評価表のロード"));
  SpeedButton1->setFocusPolicy(Qt::NoFocus);

  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setGeometry(26, 224, 18, 17);
  SpeedButton2->setIcon(PixelIcon(QPixmap::fromImage(XpmPicture(diskette_xpm))));
  SpeedButton2->setIconSize(QSize(16, 15));
  SpeedButton2->setToolTip(QStringLiteral("評価表のセーブ"));
  SpeedButton2->setFocusPolicy(Qt::NoFocus);

  StringGrid1 = new QTableWidget(8, 8, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setGeometry(16, 16, 203, 203);
  StringGrid1->setFont(JapaneseFont(12));
  StringGrid1->setFrameStyle(QFrame::Box | QFrame::Plain);
  StringGrid1->setLineWidth(1);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  for (QHeaderView* header : {StringGrid1->horizontalHeader(), StringGrid1->verticalHeader()}) {
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(kCellSize + 1);  // the cell and its 1-pixel grid line
  }
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setShowGrid(true);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid1->setEditTriggers(
      QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
      QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  StringGrid1->setTabKeyNavigation(false);
  StringGrid1->setItemDelegate(new WeightCellDelegate(this));
  StringGrid1->installEventFilter(this);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) StringGrid1->setItem(r, c, new QTableWidgetItem());
  StringGrid1->setCurrentCell(0, 0);

  Button1 = new QPushButton(QStringLiteral("ｾｯﾄ"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(56, 224, 41, 17);
  Button2 = new QPushButton(QStringLiteral("ﾘｾｯﾄ"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(112, 224, 41, 17);
  Button3 = new QPushButton(QStringLiteral("初期値"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setGeometry(168, 224, 49, 17);

  setTabOrder(StringGrid1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  // Escape closes the window, as 閉じる does in the help; the grid keeps
  // its contents for the next time it is shown.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  ShowButtonFocusPlainly(this);

  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm3::SpeedButton2Click);

  FillWeightGrid();  // FormCreate
}

QString TForm3::Cell(int c, int r) const { return StringGrid1->item(r, c)->text(); }

void TForm3::SetCell(int c, int r, const QString& text) {
  QTableWidgetItem* item = StringGrid1->item(r, c);
  if (item->text() != text) item->setText(text);
}

void TForm3::FillWeightGrid() {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) SetCell(c, r, QString::number(game_.Weights()[r * 8 + c]));
}

void TForm3::StringGrid1KeyPress(QChar& key, bool atStart) {
  const char16_t k = key.unicode();
  const bool digit = k >= u'0' && k <= u'9';
  const bool sign = k == u'-' && atStart;
  if (!digit && !sign && k != 8 && k != 127) key = QChar(0);
}

namespace {

// Whether typed text would begin the number of target: on the idle grid a
// typed character starts a new text; in the editor the cursor (or the start
// of the selection, which the text replaces) stands at the front and no
// minus sign is left after it.
bool TypesAtStart(QObject* target, QObject* grid) {
  if (target == grid) return true;
  const auto* line = qobject_cast<QLineEdit*>(target);
  if (!line) return false;
  const bool selected = line->hasSelectedText();
  const int from = selected ? line->selectionStart() : line->cursorPosition();
  const int to = selected ? line->selectionEnd() : from;
  return from == 0 && !line->text().mid(to).startsWith(u'-');
}

}  // namespace

void TForm3::StringGrid1SetEditText(int c, int r, const QString& value) {
  if (c != r && c + r != 7) {
    SetCell(r, c, value);
    SetCell(7 - r, c, value);
    SetCell(r, 7 - c, value);
    SetCell(7 - r, 7 - c, value);
  }
  SetCell(7 - c, r, value);
  SetCell(c, 7 - r, value);
  SetCell(7 - c, 7 - r, value);
}

int TForm3::ReadGrid(int weights[64]) const {
  for (int i = 0; i < 64; ++i)
    if (!ToInt32(Cell(i % 8, i / 8), &weights[i])) return i;
  return -1;
}

void TForm3::Button1Click() {
  int weights[64];
  std::copy(game_.Weights(), game_.Weights() + 64, weights);
  const int bad = ReadGrid(weights);
  // On a bad cell the cells before it are stored; the rest keep their values.
  game_.SetWeights(weights);
  if (bad >= 0) {
    ShowError(QStringLiteral("'%1' は整数ではありません.").arg(Cell(bad % 8, bad / 8)));
    return;
  }
  game_.RefreshHintsForWeights();
}

void TForm3::Button2Click() { FillWeightGrid(); }

void TForm3::Button3Click() {
  game_.UseDefaultWeights();
  FillWeightGrid();
  game_.RefreshHintsForWeights();
}

// The loaded values are live at once; the hints on the board keep their old
// numbers until the next hint display.
void TForm3::SpeedButton1Click() {
  const QString path = AskOpenPath();
  if (path.isEmpty()) return;
  // A table is taken whole or not at all: a file that is not one leaves the
  // weights and the grid, unstored edits included, as they are.
  int weights[64];
  std::copy(game_.Weights(), game_.Weights() + 64, weights);
  std::string reason;
  if (!LoadWeightsFile(QFile::encodeName(path).toStdString(), weights, &reason)) {
    // A file that can't be opened is passed over in silence; one that was
    // refused (a device, far too large, a value that is not an integer)
    // says why.
    if (!reason.empty())
      ShowError(
          QStringLiteral("評価表を読み込めませんでした。\n%1").arg(QString::fromStdString(reason)));
    return;
  }
  game_.SetWeights(weights);
  FillWeightGrid();
}

// Saves the table the grid shows. While the grid shows numbers that "ｾｯﾄ"
// has not stored, the file would otherwise hold a table the pupil no longer
// sees: the save first asks to set them, and sets them only together with
// the save. A grid that can't be set is refused before anything is asked.
void TForm3::SpeedButton2Click() {
  int shown[64] = {};
  const int bad = ReadGrid(shown);
  if (bad >= 0) {
    ShowError(QStringLiteral("%1%2 の '%3' は整数ではありません。\n評価表は保存していません。")
                  .arg(QChar(u'A' + bad % 8))
                  .arg(bad / 8 + 1)
                  .arg(Cell(bad % 8, bad / 8)));
    return;
  }
  const int* stored = game_.Weights();
  const bool unset = !std::equal(shown, shown + 64, stored);
  if (unset && !AskSetBeforeSave()) return;
  const QString path = AskSavePath();
  if (path.isEmpty()) return;
  if (unset) {
    game_.SetWeights(shown);  // as "ｾｯﾄ" does
    game_.RefreshHintsForWeights();
  }
  std::string reason;
  if (!SaveWeightsFile(QFile::encodeName(path).toStdString(), game_.Weights(), &reason)) {
    ShowError(
        QStringLiteral("評価表を保存できませんでした。\n%1").arg(QString::fromStdString(reason)));
  }
}

// Yes, the default, keeps the edits; No (and Escape) leaves the grid, the
// table and the files as they are.
bool TForm3::AskSetBeforeSave() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("評価表のセーブ"));
  box.setText(
      QStringLiteral("表の数字はまだｾｯﾄされていません。\n"
                     "表示されている数字をｾｯﾄして保存しますか？"));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  box.exec();
  return box.standardButton(box.clickedButton()) == QMessageBox::Yes;
}

QString TForm3::AskOpenPath() { return tableFiles_.Ask(this, false); }

QString TForm3::AskSavePath() { return tableFiles_.Ask(this, true); }

void TForm3::ShowError(const QString& text) {
  QMessageBox::critical(this, QStringLiteral("Ranvel"), text);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid1 && FilterTyping(watched, event)) return true;
  return QWidget::eventFilter(watched, event);
}

bool TForm3::FilterTyping(QObject* target, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.isEmpty()) return false;  // keys that type nothing: arrows, F2, ...
    // Tab on the grid itself moves the focus on and types nothing; inside
    // the editor it is discarded like every other control character.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && target == StringGrid1) return false;
    QString kept;
    const bool atStart = TypesAtStart(target, StringGrid1);
    for (QChar ch : typed) {
      StringGrid1KeyPress(ch, atStart && kept.isEmpty());
      if (!ch.isNull()) kept += ch;
    }
    if (kept == typed) return false;
    if (!kept.isEmpty()) {
      QKeyEvent filtered(QEvent::KeyPress, key->key(), key->modifiers(), kept, key->isAutoRepeat(),
                         static_cast<quint16>(kept.size()));
      QCoreApplication::sendEvent(target, &filtered);
    }
    return true;
  }
  if (event->type() == QEvent::InputMethod) {
    auto* input = static_cast<QInputMethodEvent*>(event);
    const QString typed = input->commitString();
    QString kept;
    const bool atStart = TypesAtStart(target, StringGrid1);
    for (QChar ch : typed) {
      StringGrid1KeyPress(ch, atStart && kept.isEmpty());
      if (!ch.isNull()) kept += ch;
    }
    if (kept != typed)
      input->setCommitString(kept, input->replacementStart(), input->replacementLength());
    return false;
  }
  return false;
}
