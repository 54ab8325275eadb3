// The help window on a real window (offscreen).
#include <QApplication>
#include <QClipboard>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "ui/Unit2.h"

class TestHelpWindow : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { form.reset(); }

  void textHasItsPartsInOrder();
  void noLineIsWrappedByTheBox();
  void changeHistoryNewestFirst();
  void typingChangesNothing_data();
  void typingChangesNothing();
  void scrollsVerticallyAndWraps();
  void closeHidesAndReopenKeepsState();
  void escapeCloses_data();
  void escapeCloses();

 private:
  std::unique_ptr<TForm2> form;
};

void TestHelpWindow::init() {
  form = std::make_unique<TForm2>();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestHelpWindow::textHasItsPartsInOrder() {
  const QString text = form->Memo1->toPlainText();
  // Section by section: four levels, each with what its number means; the
  // start from the desktop menu; "パス" when no square is marked; the
  // animation panel and the media bar; playing with keys and a screen reader;
  // the review window.
  const QStringList parts{QStringLiteral("Ranvel"),
                          QStringLiteral("2004.9.3"),
                          QStringLiteral("０．はじめに"),
                          QStringLiteral("４種類"),
                          QStringLiteral("１．インストールとアンインストール"),
                          QStringLiteral("「ゲーム」→「Ranvel」"),
                          QStringLiteral("apt-get purge ranvel"),
                          QStringLiteral("２．操作方法"),
                          QStringLiteral("「開始」"),
                          QStringLiteral("初心者"),
                          QStringLiteral("1 が出ます"),
                          QStringLiteral("一級"),
                          QStringLiteral("裏返せるコマの数"),
                          QStringLiteral("初段"),
                          QStringLiteral("３倍"),
                          QStringLiteral("19"),
                          QStringLiteral("隅"),
                          QStringLiteral("名人"),
                          QStringLiteral("相手が"),
                          QStringLiteral("「待った」"),
                          QStringLiteral("青い丸がひとつもない"),
                          QStringLiteral("「パス」"),
                          QStringLiteral("「アニメーション」"),
                          QStringLiteral("メディアバー"),
                          QStringLiteral("キーボードだけ"),
                          QStringLiteral("矢印キー"),
                          QStringLiteral("P パス"),
                          QStringLiteral("スクリーンリーダー"),
                          QStringLiteral("対局の振り返り"),
                          QStringLiteral("「次の悪手」"),
                          QStringLiteral("「やってみよう」"),
                          QStringLiteral("「印刷」"),
                          QStringLiteral("３．おわりに"),
                          QStringLiteral("【変更履歴】")};
  qsizetype at = 0;
  for (const QString& part : parts) {
    const qsizetype found = text.indexOf(part, at);
    QVERIFY2(found >= 0, qPrintable(part));
    at = found + part.size();
  }
  // The text gives no addresses: feedback goes through the project's tracker.
  for (const char* address : {"http", "www.", "@", ".jp", ".com"})
    QVERIFY2(!text.contains(QLatin1String(address)), address);
  // Section 1 is for pupils: no build commands, and no pointer to a place
  // that the text doesn't name.
  for (const char* builders : {"cpack", "scripts/", "cmake", "に書いた場所"})
    QVERIFY2(!text.contains(QString::fromUtf8(builders)), builders);
}

// Every line of the text fits the box's width, so the box never breaks a
// line itself: each break is the text's own, at a phrase boundary, and no
// character or two is left alone on a line.
void TestHelpWindow::noLineIsWrappedByTheBox() {
  QPlainTextEdit* memo = form->Memo1;
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo->document()->documentLayout());
  QVERIFY(layout);
  int lines = 0;
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
    layout->ensureBlockLayout(block);
    QVERIFY2(block.layout()->lineCount() == 1,
             qPrintable(QStringLiteral("wrapped: ") + block.text()));
    ++lines;
  }
  QVERIFY(lines > 80);
}

void TestHelpWindow::changeHistoryNewestFirst() {
  const QString text = form->Memo1->toPlainText();
  const QString history = text.mid(text.indexOf(QStringLiteral("【変更履歴】")));
  const QStringList dates{"2004.9.3",  "2004.8.23", "2004.8.18", "2004.1.9",
                          "2003.8.29", "2003.6.22", "2003.6.15"};
  QStringList found;
  const QRegularExpression dated(QStringLiteral("^(\\d{4}\\.\\d{1,2}\\.\\d{1,2})"),
                                 QRegularExpression::MultilineOption);
  for (auto it = dated.globalMatch(history); it.hasNext();) found << it.next().captured(1);
  QCOMPARE(found, dates);
  QVERIFY(history.contains(QStringLiteral("初心者")));
}

void TestHelpWindow::typingChangesNothing_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0;
  QTest::newRow("japanese") << int(Qt::Key_unknown) << "あ" << 0;
  QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << 0;
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0;
  QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << 0;
  QTest::newRow("cut") << int(Qt::Key_X) << "" << int(Qt::ControlModifier);
  QTest::newRow("paste") << int(Qt::Key_V) << "" << int(Qt::ControlModifier);
}

void TestHelpWindow::typingChangesNothing() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, modifiers);
  const QString before = form->Memo1->toPlainText();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  form->Memo1->setFocus();
  form->Memo1->selectAll();
  QTest::sendKeyEvent(QTest::Click, form->Memo1, Qt::Key(key), text,
                      Qt::KeyboardModifiers(modifiers));
  QCOMPARE(form->Memo1->toPlainText(), before);
}

void TestHelpWindow::scrollsVerticallyAndWraps() {
  QPlainTextEdit* memo = form->Memo1;
  QVERIFY(memo->isReadOnly());
  QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);  // nothing sticks out to the right
  QScrollBar* bar = memo->verticalScrollBar();
  QVERIFY(bar->isVisible());
  QVERIFY(bar->maximum() > 0);  // the text is longer than the box
  bar->setValue(bar->maximum());
  QCOMPARE(bar->value(), bar->maximum());
}

// "閉じる" hides the window; shown again (the main window may press its button
// twice) it is the same one window with its text and scroll position.
void TestHelpWindow::closeHidesAndReopenKeepsState() {
  const QString text = form->Memo1->toPlainText();
  form->Memo1->verticalScrollBar()->setValue(7);
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QVERIFY(!form->isVisible());
  for (int i = 0; i < 2; ++i) {
    form->show();
    form->raise();
    form->activateWindow();
  }
  QVERIFY(form->isVisible());
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += qobject_cast<TForm2*>(w) != nullptr;
  QCOMPARE(windows, 1);
  QCOMPARE(form->Memo1->toPlainText(), text);
  QCOMPARE(form->Memo1->verticalScrollBar()->value(), 7);
}

QTEST_MAIN(TestHelpWindow)
#include "tst_help_window.moc"

// Escape closes the window wherever the focus is in it.
void TestHelpWindow::escapeCloses_data() {
  QTest::addColumn<QString>("focus");
  QTest::newRow("text") << "Memo1";
  QTest::newRow("閉じる") << "Button1";
}

void TestHelpWindow::escapeCloses() {
  QFETCH(QString, focus);
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  QWidget* target = form->findChild<QWidget*>(focus);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Escape);
  QVERIFY(!form->isVisible());
}
