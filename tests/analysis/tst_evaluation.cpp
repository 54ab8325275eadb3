// The trained evaluation: its weight file against hostile bytes, its fast
// pattern reading against a plain square-by-square one, the symmetry of its
// estimates, finished games, and files loading through the bounded reader,
// the shipped one once.
#include <QTest>
#include <fstream>
#include <random>

#include "analysis/bitboard.h"
#include "analysis/patterneval.h"
#include "game/evaluationfile.h"
#include "tests/support/countallocations.h"

namespace {

using namespace evaluation;

// Positions of seeded random games, every stage.
std::vector<BitBoard> RandomPositions(unsigned seed, int games) {
  std::mt19937 rng(seed);
  std::vector<BitBoard> out;
  for (int g = 0; g < games; ++g) {
    BitBoard b{(1ULL << 28) | (1ULL << 35), (1ULL << 27) | (1ULL << 36)};
    for (;;) {
      std::uint64_t moves = LegalMoves(b.mover, b.opponent);
      if (!moves) {
        if (!LegalMoves(b.opponent, b.mover)) break;
        b = Passed(b);
        continue;
      }
      out.push_back(b);
      for (int k = int(rng() % unsigned(PopCount(moves))); k > 0; --k) moves &= moves - 1;
      const int s = __builtin_ctzll(moves);
      b = Play(b, s, Flips(s, b.mover, b.opponent));
    }
    out.push_back(b);  // the finished game too
  }
  return out;
}

// Random weights over the whole range of int16; when symmetric, every index
// takes its canonical index's weight.
std::vector<std::int16_t> RandomWeights(unsigned seed, bool symmetric) {
  std::mt19937 rng(seed);
  std::vector<std::int16_t> w(std::size_t(kStageCount) * kWeightsPerStage);
  for (auto& v : w) v = std::int16_t(int(rng() % 2001) - 1000);
  if (symmetric)
    for (int stage = 0; stage < kStageCount; ++stage)
      for (int f = 0; f < kFamilyCount; ++f)
        for (int index = 0; index < FamilySize(f); ++index) {
          const std::size_t base = std::size_t(stage) * kWeightsPerStage + FamilyOffset(f);
          w[base + index] = w[base + CanonicalIndex(f, index)];
        }
  return w;
}

// Square s's image under symmetry g (bit 1: mirror rows, bit 2: mirror
// columns, bit 4: transpose), square by square.
int SquareImage(int s, int g) {
  int r = s / 8, c = s % 8;
  if (g & 4) std::swap(r, c);
  if (g & 1) r = 7 - r;
  if (g & 2) c = 7 - c;
  return r * 8 + c;
}
std::uint64_t BoardImage(std::uint64_t x, int g) {
  std::uint64_t y = 0;
  for (int s = 0; s < 64; ++s)
    if (x >> s & 1) y |= std::uint64_t{1} << SquareImage(s, g);
  return y;
}

std::string ValidFile() {
  static const std::string file = PatternEvaluation::Serialize(RandomWeights(7, true));
  return file;
}

std::unique_ptr<PatternEvaluation> ParseString(const std::string& bytes, std::string& error) {
  return PatternEvaluation::Parse(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), error);
}

}  // namespace

class TestEvaluation : public QObject {
  Q_OBJECT

 private slots:
  // A valid file gives back its weights; every damaged one a reason, no
  // evaluation and no read beyond its bytes.
  void fileRoundTrip() {
    const auto weights = RandomWeights(3, false);
    std::string error;
    const auto e = ParseString(PatternEvaluation::Serialize(weights), error);
    QVERIFY2(e, error.c_str());
    QVERIFY(e->Weights() == weights);
    QVERIFY(ValidFile().size() < std::size_t(kMaxFileBytes));
  }

  void hostileFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const std::string valid = ValidFile();
    auto cut = [&](std::size_t n) { return QByteArray(valid.data(), qsizetype(n)); };
    auto changed = [&](std::size_t at, char by) {
      QByteArray b(valid.data(), qsizetype(valid.size()));
      b[qsizetype(at)] = char(b[qsizetype(at)] ^ by);
      return b;
    };
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("3 bytes of the magic") << cut(3) << "truncated";
    QTest::newRow("header cut after the version") << cut(12) << "truncated";
    QTest::newRow("header cut before the reserved field") << cut(30) << "truncated";
    QTest::newRow("header only") << cut(kHeaderBytes) << "truncated";
    QTest::newRow("half the body") << cut(valid.size() / 2) << "truncated";
    QTest::newRow("one byte short") << cut(valid.size() - 1) << "truncated";
    QTest::newRow("one byte more")
        << QByteArray(valid.data(), qsizetype(valid.size())) + 'x' << "wrong size";
    QTest::newRow("oversized") << QByteArray(valid.data(), qsizetype(valid.size())) +
                                      QByteArray(9 << 20, '\0')
                               << "wrong size";
    QTest::newRow("wrong magic") << changed(0, 0x20) << "magic";
    QTest::newRow("text") << QByteArray("hello, this is not an evaluation file at all") << "magic";
    QTest::newRow("version 2") << changed(8, 3) << "version";
    QTest::newRow("another layout") << changed(12, 2) << "layout";
    QTest::newRow("the older layout 1") << changed(12, 3) << "layout 1 is no longer read";
    QTest::newRow("stage count") << changed(16, 1) << "layout";
    QTest::newRow("weights per stage") << changed(21, 1) << "layout";
    QTest::newRow("reserved field") << changed(31, 1) << "layout";
    QTest::newRow("a weight changed") << changed(valid.size() / 3, 1) << "checksum";
    QTest::newRow("the last weight changed") << changed(valid.size() - 1, 0x80) << "checksum";
    QTest::newRow("the checksum changed") << changed(24, 1) << "checksum";
  }
  void hostileFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // An exact-size heap copy, so that a read past the end is caught by the
    // sanitizer build.
    std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    std::string error;
    const auto e = PatternEvaluation::Parse(exact.data(), exact.size(), error);
    QVERIFY(!e);
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
  }

  // The fast reading of every pattern image and global term adds up the
  // same weights as a plain reading of each square, in every stage and for
  // tables without any symmetry.
  void estimateReadsEveryFeature() {
    const PatternEvaluation e(RandomWeights(11, false));
    for (const BitBoard& b : RandomPositions(5, 40)) {
      if (!LegalMoves(b.mover, b.opponent) && !LegalMoves(b.opponent, b.mover)) continue;
      int offsets[kFeatureCount];
      QCOMPARE(Features(b.mover, b.opponent, offsets), kFeatureCount);
      const std::int16_t* w =
          e.Weights().data() + std::size_t(StageOf(EmptyCount(b))) * kWeightsPerStage;
      int sum = 0;
      for (int o : offsets) sum += w[o];
      QCOMPARE(e.Estimate(b.mover, b.opponent), std::clamp(sum, -1024, 1024));
    }
  }

  // Each family's images are distinct sets of squares and, with the
  // symmetric weights training makes, the eight images of a position get
  // one estimate; also for the shipped weights.
  void symmetricPositionsEstimateAlike() {
    for (int f = 0; f < kFamilyCount; ++f)
      for (int i = 0; i < kFamilyInstances[f]; ++i)
        for (int j = 0; j < i; ++j) {
          int a[10], b[10];
          InstanceSquares(f, i, a);
          InstanceSquares(f, j, b);
          std::sort(a, a + kFamilyDigits[f]);
          std::sort(b, b + kFamilyDigits[f]);
          QVERIFY2(!std::equal(a, a + kFamilyDigits[f], b), qPrintable(QString::number(f)));
        }
    std::string error;
    const auto shipped = LoadEvaluationFile(RANVEL_SOURCE_DIR "/resources/evaluation.bin", error);
    QVERIFY2(shipped, error.c_str());
    const PatternEvaluation random(RandomWeights(13, true));
    const std::vector<BitBoard> positions = RandomPositions(9, 30);
    std::vector<int> values(positions.size() * 8);
    const PatternEvaluation* both[] = {&random, shipped.get()};
    for (const PatternEvaluation* e : both) {
      const long before = allocations;
      for (std::size_t p = 0; p < positions.size(); ++p)
        for (int g = 0; g < 8; ++g)
          values[p * 8 + g] =
              e->Estimate(BoardImage(positions[p].mover, g), BoardImage(positions[p].opponent, g));
      QCOMPARE(allocations - before, 0L);
      for (std::size_t p = 0; p < positions.size(); ++p)
        for (int g = 1; g < 8; ++g) QCOMPARE(values[p * 8 + g], values[p * 8]);
    }
  }

  // A finished game is its final score, empty squares to the winner, whatever
  // the weights; other estimates stay within 64 discs.
  void finishedGamesAndRange() {
    std::vector<std::int16_t> huge(std::size_t(kStageCount) * kWeightsPerStage, 30000);
    const PatternEvaluation e(huge);
    const std::uint64_t full = ~0ULL;
    QCOMPARE(e.Estimate(full & 0xFFFFFFFFULL, full << 32), 0);
    QCOMPARE(e.Estimate(0x1FFFFFFFFULL, ~0x1FFFFFFFFULL), 2 * kEstimateUnit);
    // a1 and b1 against h8 with 61 empty squares: no one can move, and the
    // empty squares go to the winner.
    QCOMPARE(e.Estimate(0x3, 1ULL << 63), 62 * kEstimateUnit);
    QCOMPARE(e.Estimate(1ULL << 63, 0x3), -62 * kEstimateUnit);
    QCOMPARE(e.Estimate(0x3, 0), 64 * kEstimateUnit);
    for (const BitBoard& b : RandomPositions(2, 5))
      QVERIFY(std::abs(e.Estimate(b.mover, b.opponent)) <= 64 * kEstimateUnit);
  }

  // The file goes through the bounded reader with its own limit: a missing
  // file and one above the limit are refused with the path named, a damaged
  // one with the parser's reason.
  void loadingFiles() {
    const QString dir = QDir::tempPath() + "/tst_evaluation_" + QString::number(getpid());
    QDir().mkpath(dir);
    auto write = [&](const char* name, const std::string& bytes) {
      const std::string path = (dir + "/" + name).toStdString();
      std::ofstream(path, std::ios::binary) << bytes;
      return path;
    };
    std::string error;
    QVERIFY(!LoadEvaluationFile((dir + "/none.bin").toStdString(), error));
    QVERIFY2(error.find("none.bin") != std::string::npos, error.c_str());
    const std::string big = write("big.bin", ValidFile() + std::string(4 << 20, '\0'));
    QVERIFY(!LoadEvaluationFile(big, error));
    QVERIFY2(error.find("limit") != std::string::npos, error.c_str());
    const std::string cut = write("cut.bin", ValidFile().substr(0, 1000));
    QVERIFY(!LoadEvaluationFile(cut, error));
    QVERIFY2(error.find("truncated") != std::string::npos, error.c_str());
    const std::string good = write("good.bin", ValidFile());
    QVERIFY2(LoadEvaluationFile(good, error), error.c_str());
    QDir(dir).removeRecursively();
  }

  // The shipped file beside the program (the build copies it there) is read
  // once and kept.
  void shippedEvaluation() {
    std::string error;
    const PatternEvaluation* shipped = ShippedEvaluation(&error);
    QVERIFY2(shipped, error.c_str());
    QCOMPARE(ShippedEvaluation(), shipped);
    const auto source = LoadEvaluationFile(RANVEL_SOURCE_DIR "/resources/evaluation.bin", error);
    QVERIFY(source && source->Weights() == shipped->Weights());
  }
};

QTEST_GUILESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
