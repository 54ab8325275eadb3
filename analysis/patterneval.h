// The trained evaluation: weights of board patterns and of a few global
// terms, one set per stage of the game, read from a weight file (see
// docs/evaluation.md for its format and for how the weights are made).
//
// A pattern is a fixed list of squares whose contents (empty, mover,
// opponent) form a base-3 index into the pattern's table. Each pattern is
// read at each of its images under the board's eight symmetries, all images
// sharing one table; a pattern that one of the symmetries maps onto itself
// (an edge reversed, say) needs a table that gives the same weight to an
// index and to its image (CanonicalIndex), which the training ensures, so
// that symmetric positions get the same estimate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/evaluator.h"

namespace evaluation {

// The feature layout this code reads. A weight file names the layout its
// weights were trained for; any change to the patterns, the global terms or
// the stages needs a new number.
inline constexpr std::uint32_t kLayout = 2;
inline constexpr std::uint32_t kFormatVersion = 1;

// Stages: positions with 1..4 empty squares form stage 0, 5..8 stage 1, ...,
// 57..60 stage 14.
inline constexpr int kStageWidth = 4;
inline constexpr int kStageCount = 15;
inline constexpr int StageOf(int empties) {
  return empties <= 0 ? 0 : empties > 60 ? kStageCount - 1 : (empties - 1) / kStageWidth;
}

// The pattern families, in the order of their tables in a stage.
enum Family {
  kEdgeX,     // a row on the edge with its two X-squares (b2, g2)
  kCorner33,  // the 3x3 block at a corner
  kCorner25,  // the 2x5 block at a corner, along either edge
  kLine2,     // the second row or column from an edge
  kLine3,     // the third
  kLine4,     // the fourth
  kDiagonal8,
  kDiagonal7,
  kDiagonal6,
  kDiagonal5,
  kDiagonal4,
  kFamilyCount
};
inline constexpr int kFamilyDigits[kFamilyCount] = {10, 9, 10, 8, 8, 8, 8, 7, 6, 5, 4};
inline constexpr int kFamilyInstances[kFamilyCount] = {4, 4, 8, 4, 4, 4, 2, 4, 4, 4, 4};

// The global terms after the patterns: tables indexed by the mover's number
// of legal moves, the opponent's, the mover's potential mobility (empty
// squares next to an opponent's disc), the opponent's, and the number of
// empty squares within the stage ((empties - 1) % kStageWidth: parity), and
// the disc difference (the mover's discs less the opponent's, plus 64).
enum Global {
  kMoverMobility,
  kOpponentMobility,
  kMoverPotential,
  kOpponentPotential,
  kEmptiesInStage,
  kDiscDifference,
  kGlobalCount
};
inline constexpr int kGlobalSizes[kGlobalCount] = {64, 64, 64, 64, kStageWidth, 129};

constexpr int Power3(int n) { return n == 0 ? 1 : 3 * Power3(n - 1); }
constexpr int FamilySize(int f) { return Power3(kFamilyDigits[f]); }
constexpr int WeightsPerStage() {
  int n = 0;
  for (int f = 0; f < kFamilyCount; ++f) n += FamilySize(f);
  for (int g = 0; g < kGlobalCount; ++g) n += kGlobalSizes[g];
  return n;
}
inline constexpr int kWeightsPerStage = WeightsPerStage();
constexpr int FamilyOffset(int f) { return f == 0 ? 0 : FamilyOffset(f - 1) + FamilySize(f - 1); }
constexpr int GlobalOffset(int g) {
  return g == 0 ? FamilyOffset(kFamilyCount - 1) + FamilySize(kFamilyCount - 1)
                : GlobalOffset(g - 1) + kGlobalSizes[g - 1];
}

// The squares of one image of a family: digit k of its index (weight 3^k)
// is the content of square squares[k]: 0 empty, 1 mover, 2 opponent.
// Precondition: instance < kFamilyInstances[family].
void InstanceSquares(int family, int instance, int squares[10]);

// The least index that one of the symmetries mapping the family's squares
// onto themselves gives index: indexes with the same canonical index must
// have the same weight.
int CanonicalIndex(int family, int index);

// The index of every feature of a position, in the order Estimate reads them:
// the table offset within the stage of each pattern image and each global
// term. Returns the number of features (kFeatureCount). For training and
// tests; Estimate computes the same indexes by faster means.
inline constexpr int kFeatureCount = [] {
  int n = kGlobalCount;
  for (int f = 0; f < kFamilyCount; ++f) n += kFamilyInstances[f];
  return n;
}();
int Features(std::uint64_t mover, std::uint64_t opponent, int offsets[kFeatureCount]);

// The CRC-32 (IEEE 802.3, as zlib computes it) of size bytes.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size);

// The weight file's header size and its largest accepted size.
inline constexpr std::size_t kHeaderBytes = 32;
inline constexpr long long kMaxFileBytes = 8 << 20;

}  // namespace evaluation

class PatternEvaluation final : public Evaluator {
 public:
  // weights: kStageCount * evaluation::kWeightsPerStage values, stage by stage.
  explicit PatternEvaluation(std::vector<std::int16_t> weights);

  int Estimate(std::uint64_t mover, std::uint64_t opponent) const override;

  const std::vector<std::int16_t>& Weights() const { return weights_; }

  // The bytes of a weight file holding weights (kStageCount stages).
  static std::string Serialize(const std::vector<std::int16_t>& weights);

  // The evaluation a weight file's bytes hold, or null and a short English
  // reason in error. Any bytes are safe to pass.
  static std::unique_ptr<PatternEvaluation> Parse(const unsigned char* bytes, std::size_t size,
                                                  std::string& error);

 private:
  std::vector<std::int16_t> weights_;
};
