// The training pipeline end to end at its tiny size: the weights it writes
// load as a weight file, and the same seed gives the same bytes whatever the
// number of threads.
#include <QTest>

#include "analysis/patterneval.h"
#include "train/pipeline.h"

class TestTrain : public QObject {
  Q_OBJECT

 private slots:
  void tinyRunIsReproducible() {
    const train::Size* tiny = train::SizeNamed("tiny");
    QVERIFY(tiny);
    const std::string first = PatternEvaluation::Serialize(train::Train(*tiny, 1, 2));
    const std::string again = PatternEvaluation::Serialize(train::Train(*tiny, 1, 1));
    QVERIFY(first == again);
    std::string error;
    const auto e = PatternEvaluation::Parse(reinterpret_cast<const unsigned char*>(first.data()),
                                            first.size(), error);
    QVERIFY2(e, error.c_str());
    // The weights learnt something: on positions of other games with 5..8
    // empty squares, they miss the exact result by far less than a guess of
    // a draw does.
    std::vector<BitBoard> late;
    for (const BitBoard& b : train::PlayGames(77, 40, nullptr))
      if (EmptyCount(b) >= 5 && EmptyCount(b) <= 8) late.push_back(b);
    const std::vector<int> exact = train::SolveExactly(late, 2);
    double missed = 0, drawError = 0;
    for (std::size_t i = 0; i < late.size(); ++i) {
      missed += std::abs(e->Estimate(late[i].mover, late[i].opponent) - exact[i] * kEstimateUnit);
      drawError += std::abs(exact[i] * kEstimateUnit);
    }
    QVERIFY2(missed < 0.6 * drawError,
             qPrintable(QString("%1 against %2").arg(missed).arg(drawError)));
  }

  // A refit asked for more stages than the layout has fits the layout's
  // stages and no more (it wrote past the weights before).
  void refitStagesBeyondTheLayout() {
    const train::Size* tiny = train::SizeNamed("tiny");
    std::vector<train::Sample> positions;
    for (const BitBoard& b : train::PlayGames(5, 2, nullptr)) positions.push_back({b, 0, false});
    const auto all = train::Refit(*tiny, positions, 1, evaluation::kStageCount, 2);
    QVERIFY(train::LearntSomething(all));
    QVERIFY(train::Refit(*tiny, positions, 1, 99, 2) == all);
    QVERIFY(!train::LearntSomething(std::vector<std::int16_t>(all.size(), 0)));
    QVERIFY(!train::LearntSomething({1, 2, 3}));
  }

  // The held-out set's text reads back, and a damaged line is refused.
  void samplesText() {
    const std::vector<train::Sample> samples = {
        {BitBoard{0x0000000810000000ULL, 0x0000001008000000ULL}, -3 * kEstimateUnit, true},
        {BitBoard{~0ULL >> 1, 1ULL << 63}, 62 * kEstimateUnit, true}};
    std::vector<train::Sample> back;
    QVERIFY(train::ParseSamples(train::SamplesText(samples), back));
    QCOMPARE(back.size(), samples.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      QCOMPARE(back[i].board.mover, samples[i].board.mover);
      QCOMPARE(back[i].board.opponent, samples[i].board.opponent);
      QCOMPARE(back[i].label, samples[i].label);
    }
    QVERIFY(!train::ParseSamples("0000000810000000 zz 1\n", back));
    QVERIFY(!train::ParseSamples("3 3 1\n", back));  // one disc on both sides
  }

  // Kept positions read back with their labels or their lack of one; a cut
  // or damaged list is refused.
  void keptPositions() {
    const std::vector<train::Sample> kept = {
        {BitBoard{0x0000000810000000ULL, 0x0000001008000000ULL}, 0, false},
        {BitBoard{~0ULL >> 1, 1ULL << 63}, 62 * kEstimateUnit, true},
        {BitBoard{1, 2}, -64 * kEstimateUnit, true}};
    const std::string bytes = train::PositionsBytes(kept);
    std::vector<train::Sample> back;
    QVERIFY(train::ParsePositions(bytes, back));
    QCOMPARE(back.size(), kept.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      QCOMPARE(back[i].board.mover, kept[i].board.mover);
      QCOMPARE(back[i].board.opponent, kept[i].board.opponent);
      QCOMPARE(back[i].exact, kept[i].exact);
      QCOMPARE(back[i].label, kept[i].label);
    }
    QVERIFY(!train::ParsePositions(bytes.substr(0, bytes.size() - 1), back));
    std::string both = bytes;
    both[11] = both[3];  // a square on both sides
    QVERIFY(!train::ParsePositions(both, back));
  }
};

QTEST_GUILESS_MAIN(TestTrain)
#include "tst_train.moc"
