// The presentation library's data, checked without a window or a browser.
#include <QTest>
#include <climits>
#include <string>
#include <vector>

#include "present/numbertext.h"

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
    QTest::newRow("negative, toward zero") << -12345678LL << QStringList{"-12345678", "-1234万"};
    QTest::newRow("editor cell, largest")
        << 2147483647LL << QStringList{"2147483647", "214748万", "21億"};
    QTest::newRow("one 兆") << 1000000000000LL
                            << QStringList{"1000000000000", "100000000万", "10000億", "1兆"};
    QTest::newRow("smallest long long") << LLONG_MIN
                                        << QStringList{"-9223372036854775808", "-922337203685477万",
                                                       "-92233720368億", "-9223372兆"};
  }
  void numberTexts() {
    QFETCH(long long, value);
    QFETCH(QStringList, texts);
    QStringList got;
    for (const std::string& t : present::NumberTexts(value)) got << QString::fromStdString(t);
    QCOMPARE(got, texts);
  }
};

QTEST_GUILESS_MAIN(TestPresent)
#include "tst_present.moc"
