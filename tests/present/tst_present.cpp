// The presentation library's data, checked without a window or a browser.
#include <QTest>
#include <climits>
#include <string>
#include <vector>

#include "present/helptext.h"
#include "present/numbertext.h"

// Checks number formatting and help-text selection against tables of inputs and expected outputs.
// Qt Test calls each _data slot first and then runs the slot of the same name once per row, so a
// new case is just a new row. Number results are compared as whole lists, help results as whole
// strings, once for each edition. A last slot reads the help compiled into the library, through
// the overload that takes no source text.
class TestPresent : public QObject {
  Q_OBJECT

 private slots:
  // The texts of a number, finest first: in full, then in each unit its
  // size reaches, rounded toward zero.
  void numberTexts_data() {
    QTest::addColumn<long long>("value");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("small") << 18LL << QStringList{"18"};
    QTest::newRow("negative small") << -9999LL << QStringList{"-9999"};
    QTest::newRow("one 万") << 10000LL << QStringList{"10000", "1万"};
    // 12345678 / 10000 is 1234.5678: cutting toward zero gives -1234, where rounding down would
    // give -1235.
    QTest::newRow("negative, toward zero") << -12345678LL << QStringList{"-12345678", "-1234万"};
    QTest::newRow("editor cell, largest")
        << 2147483647LL << QStringList{"2147483647", "214748万", "21億"};
    QTest::newRow("one 兆") << 1000000000000LL
                            << QStringList{"1000000000000", "100000000万", "10000億", "1兆"};
    // Its magnitude does not fit in a long long, so code that negates the value before dividing
    // would overflow here.
    QTest::newRow("smallest long long") << LLONG_MIN
                                        << QStringList{"-9223372036854775808", "-922337203685477万",
                                                       "-92233720368億", "-9223372兆"};
  }
  void numberTexts() {
    QFETCH(long long, value);
    QFETCH(QStringList, texts);
    QStringList got;
    // Collected into one list so that a single comparison covers the count, the order and the
    // wording.
    for (const std::string& t : present::NumberTexts(value)) got << QString::fromStdString(t);
    QCOMPARE(got, texts);
  }

  // Which lines of the help source each edition shows.
  void helpEditions_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    QTest::newRow("shared only") << "a\nb\n"
                                 << "a\nb"
                                 << "a\nb";
    QTest::newRow("no final newline") << "a\nb"
                                      << "a\nb"
                                      << "a\nb";
    QTest::newRow("a block each") << "a\n#window\nw\n#end\n#page\np1\np2\n#end\nb\n"
                                  << "a\nw\nb"
                                  << "a\np1\np2\nb";
    // The window's block holds one empty line, which has to survive as a leading newline; the page
    // drops the block whole and begins at x.
    QTest::newRow("leading empty line, window's") << "#window\n\n#end\nx\n"
                                                  << "\nx"
                                                  << "x";
    QTest::newRow("empty lines kept") << "a\n\n\nb\n"
                                      << "a\n\n\nb"
                                      << "a\n\n\nb";
    // A marker must be the entire line: a space before it or text after it leaves the line in both
    // editions.
    QTest::newRow("marker-like text is a line") << " #window\n#end x\n"
                                                << " #window\n#end x"
                                                << " #window\n#end x";
  }
  void helpEditions() {
    QFETCH(QString, source);
    QFETCH(QString, window);
    QFETCH(QString, page);
    const std::string utf8 = source.toStdString();
    QCOMPARE(QString::fromStdString(present::HelpText(utf8, present::Edition::window)), window);
    QCOMPARE(QString::fromStdString(present::HelpText(utf8, present::Edition::page)), page);
  }

  // The shipped text: compiled in whole, its markers gone from both editions.
  void shippedHelp() {
    const QString window = QString::fromStdString(present::HelpText(present::Edition::window));
    const QString page = QString::fromStdString(present::HelpText(present::Edition::page));
    // The window's text opens with an empty line that the page's text does not have.
    QVERIFY(window.startsWith(QStringLiteral("\n　　　　Ranvel")));
    QVERIFY(page.startsWith(QStringLiteral("　　　　Ranvel")));
    for (const QString& text : {window, page}) {
      QVERIFY(text.contains(QStringLiteral("２．操作方法")));
      QVERIFY(!text.contains(QStringLiteral("#window")) && !text.contains(QStringLiteral("#end")));
      QVERIFY(!text.endsWith('\n'));
    }
  }
};

QTEST_GUILESS_MAIN(TestPresent)
#include "tst_present.moc"
