/*
 * Builds a fixed-size window that shows the program's help text in a read-only, scrolling box. The
 * constructor does all the setup; the button and the Escape key both end in close(), which only
 * hides the window, so its owner can show it again.
 */
#include "ui/Unit2.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "present/helptext.h"
#include "widgets/FocusRing.h"
#include "widgets/Fonts.h"

// Qt::Window keeps this a separate window even with a parent, which still owns it.
// CustomizeWindowHint drops the default frame buttons, so only those listed appear and there is no
// maximize button.
TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("説明"));
  setFont(JapaneseFont(12));  // "ＭＳ Ｐゴシック" or the nearest Japanese face
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(459, 262);
  move(39, 174);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(0, 0, 457, 233);
  Memo1->setReadOnly(true);
  // Lines wrap at the box's width, so no text is lost with the horizontal bar off.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setPlainText(QString::fromStdString(present::HelpText(present::Edition::window)));

  Button1 = new QPushButton(QStringLiteral("閉じる"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(152, 240, 105, 17);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  setTabOrder(Memo1, Button1);
  // A plain QWidget, unlike QDialog, doesn't close on Escape by itself.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  ShowButtonFocusPlainly(this);
}

void TForm2::Button1Click() { close(); }
