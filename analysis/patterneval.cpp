/*
 * Scores a position by adding 16-bit weights looked up in tables, one for each pattern image and
 * one for each global term. Estimate is the fast path: it transforms the whole board once per
 * symmetry and gathers each family's bits from the image. Features reaches the same table offsets
 * square by square, so the two must change together, and both need Gather to yield bits in the
 * order of kBaseSquares. Serialize and Parse carry the weights to and from a little-endian file
 * with a checksum.
 */
#include "analysis/patterneval.h"

#include <algorithm>
#include <array>

#include "analysis/bitboard.h"

namespace evaluation {
namespace {

// The board's eight symmetries as bit transforms: V swaps rows 1..8, H
// columns a..h, D mirrors at the a1-h8 diagonal.
inline std::uint64_t FlipV(std::uint64_t x) { return __builtin_bswap64(x); }
// Reverses the bits within each byte by swapping neighbours, then pairs, then nibbles: bit 0 (a1)
// moves to 1, then 3, then 7 (h1).
inline std::uint64_t FlipH(std::uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
  x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
  return ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
}
// Transposes by three exchanges: 4x4 blocks, 2x2 blocks, single squares. Each t marks where the
// two places differ, so the XOR at both ends swaps them; b1 (bit 1) ends at a2 (bit 8).
inline std::uint64_t FlipD(std::uint64_t x) {
  std::uint64_t t = 0x0F0F0F0F00000000ULL & (x ^ (x << 28));
  x ^= t ^ (t >> 28);
  t = 0x3333000033330000ULL & (x ^ (x << 14));
  x ^= t ^ (t >> 14);
  t = 0x5500550055005500ULL & (x ^ (x << 7));
  return x ^ t ^ (t >> 7);
}
// Image g of x: D first when g & 4, then V when g & 1, then H when g & 2.
inline std::uint64_t Image(std::uint64_t x, int g) {
  // D does not commute with the flips, so the order is binding: Estimate builds m[4] to m[7] by
  // the same sequence.
  if (g & 4) x = FlipD(x);
  if (g & 1) x = FlipV(x);
  if (g & 2) x = FlipH(x);
  return x;
}

// The images each family is read at: every symmetry's image of the base
// squares appears once.
constexpr int kSides[4] = {0, 1, 4, 5};  // bottom, top, left, right edge
constexpr int kCorners[4] = {0, 1, 2, 3};
constexpr int kAll[8] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kMainDiagonals[2] = {0, 2};
// Indexed by Family, so the rows follow the enum. A family has 8 images divided by the number of
// symmetries that keep its squares in place: kCorner25 has only the identity and needs 8, an edge
// also survives H and needs 4, the main diagonal survives four and needs 2.
constexpr const int* kFamilyImages[kFamilyCount] = {kSides,   kCorners, kAll,           kSides,
                                                    kSides,   kSides,   kMainDiagonals, kCorners,
                                                    kCorners, kCorners, kCorners};

constexpr std::uint64_t kMainDiagonal = 0x8040201008040201ULL;
// The squares with column - row = d.
constexpr std::uint64_t DiagonalMask(int d) {
  std::uint64_t m = 0;
  for (int r = 0; r + d < 8; ++r) m |= std::uint64_t{1} << (r * 8 + r + d);
  return m;
}

// The base squares of each family, digit by digit (the bits the gathers in
// Gather produce, in order).
constexpr std::array<std::array<int, 10>, kFamilyCount> kBaseSquares = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 9, 14},
    {0, 1, 2, 8, 9, 10, 16, 17, 18},
    {0, 1, 2, 3, 4, 8, 9, 10, 11, 12},
    {8, 9, 10, 11, 12, 13, 14, 15},
    {16, 17, 18, 19, 20, 21, 22, 23},
    {24, 25, 26, 27, 28, 29, 30, 31},
    {0, 9, 18, 27, 36, 45, 54, 63},
    {1, 10, 19, 28, 37, 46, 55},
    {2, 11, 20, 29, 38, 47},
    {3, 12, 21, 30, 39},
    {4, 13, 22, 31},
}};

// The base squares of family f in an image y, gathered into bits 0..digits-1.
inline unsigned Gather(int f, std::uint64_t y) {
  switch (f) {
    case kEdgeX:
      // The row keeps bits 0..7; b2 (bit 9) drops to bit 8 and g2 (bit 14) to bit 9, giving ten
      // adjacent digits.
      return unsigned((y & 0xFF) | ((y >> 1) & 0x100) | ((y >> 5) & 0x200));
    case kCorner33:
      return unsigned((y & 7) | ((y >> 5) & 0x38) | ((y >> 10) & 0x1C0));
    case kCorner25:
      return unsigned((y & 0x1F) | ((y >> 3) & 0x3E0));
    case kLine2:
      return unsigned((y >> 8) & 0xFF);
    case kLine3:
      return unsigned((y >> 16) & 0xFF);
    case kLine4:
      return unsigned((y >> 24) & 0xFF);
    case kDiagonal8:
      return DiagonalBits(y, kMainDiagonal);
    default: {
      // Relies on the diagonals being consecutive in Family: kDiagonal7 gives d = 1. The diagonal
      // starts in column d, hence the shift that brings its first square to bit 0.
      const int d = f - kDiagonal8;
      return DiagonalBits(y, DiagonalMask(d)) >> d;
    }
  }
}

// Base 3 of a set of bits: bit k counts 3^k.
struct Ternary {
  std::uint16_t of[1024];
  constexpr Ternary() : of() {
    for (int bits = 0; bits < 1024; ++bits) {
      int v = 0;
      // Horner's rule from the top bit: 0b101 becomes 9 + 1 = 10. Ten set bits give 29524, which
      // fits 16 bits.
      for (int k = 9; k >= 0; --k) v = v * 3 + ((bits >> k) & 1);
      of[bits] = std::uint16_t(v);
    }
  }
};
constexpr Ternary kTernary{};

// The empty squares next to a disc of x.
inline std::uint64_t Neighbours(std::uint64_t x) {
  const std::uint64_t left = 0x7F7F7F7F7F7F7F7FULL, right = 0xFEFEFEFEFEFEFEFEULL;
  // The masks stop a disc on the h column from reaching the a column of another row, and the
  // reverse. Occupied squares can remain in the result, so callers mask it with the empty ones.
  return (x << 8) | (x >> 8) | ((x << 1) & right) | ((x >> 1) & left) | ((x << 9) & right) |
         ((x << 7) & left) | ((x >> 7) & right) | ((x >> 9) & left);
}

// For each family, the digit permutations of the symmetries that map its
// base squares onto themselves.
struct SelfSymmetries {
  // At least 1 for each family, since g = 0 maps everything onto itself.
  int count[kFamilyCount] = {};
  int permutation[kFamilyCount][8][10] = {};
  SelfSymmetries() {
    for (int f = 0; f < kFamilyCount; ++f) {
      const int n = kFamilyDigits[f];
      for (int g = 0; g < 8; ++g) {
        int perm[10];
        bool maps = true;
        for (int k = 0; k < n && maps; ++k) {
          const std::uint64_t image = Image(std::uint64_t{1} << kBaseSquares[f][k], g);
          // A symmetry sends one square to one square, so image has exactly one bit and the count
          // of trailing zeros is defined.
          const int to = __builtin_ctzll(image);
          const int* end = kBaseSquares[f].data() + n;
          const int* found = std::find(kBaseSquares[f].data(), end, to);
          if (found == end)
            maps = false;
          else
            perm[k] = int(found - kBaseSquares[f].data());
        }
        if (!maps) continue;
        std::copy(perm, perm + n, permutation[f][count[f]]);
        ++count[f];
      }
    }
  }
};

}  // namespace

void InstanceSquares(int family, int instance, int squares[10]) {
  const int g = kFamilyImages[family][instance];
  // Looks for the square that g sends to the base square, not for the base square's own image; the
  // two differ when g is a quarter turn. For kEdgeX instance 3 (g = 5), h1 goes by D to a8 and by
  // V to a1, so squares[0] is 7, while a1 itself would go to 56.
  for (int k = 0; k < kFamilyDigits[family]; ++k)
    for (int q = 0; q < 64; ++q)
      if (Image(std::uint64_t{1} << q, g) >> kBaseSquares[family][k] & 1) squares[k] = q;
}

int CanonicalIndex(int family, int index) {
  // Built on the first call and only read afterwards.
  static const SelfSymmetries symmetries;
  const int n = kFamilyDigits[family];
  int digits[10];
  for (int k = 0, v = index; k < n; ++k, v /= 3) digits[k] = v % 3;
  int best = index;
  for (int s = 0; s < symmetries.count[family]; ++s) {
    int image = 0;
    const int* perm = symmetries.permutation[family][s];
    // Digit k moves to position perm[k].
    int moved[10];
    // Example for kLine2: index 2187 (3^7) has its only disc at digit 7. The mirror image moves it
    // to digit 0, giving index 1, which is the smaller and so the result for both.
    for (int k = 0; k < n; ++k) moved[perm[k]] = digits[k];
    for (int k = n - 1; k >= 0; --k) image = image * 3 + moved[k];
    best = std::min(best, image);
  }
  return best;
}

// The offsets are relative to a stage; to address the full weight vector the caller adds
// StageOf(empties) * kWeightsPerStage.
int Features(std::uint64_t mover, std::uint64_t opponent, int offsets[kFeatureCount]) {
  struct AllSquares {
    int of[kFamilyCount][8][10] = {};
    AllSquares() {
      for (int f = 0; f < kFamilyCount; ++f)
        for (int i = 0; i < kFamilyInstances[f]; ++i) InstanceSquares(f, i, of[f][i]);
    }
  };
  static const AllSquares all;
  int n = 0;
  for (int f = 0; f < kFamilyCount; ++f)
    for (int i = 0; i < kFamilyInstances[f]; ++i) {
      const int* squares = all.of[f][i];
      int index = 0;
      // Runs from the highest digit down so that digit k ends with weight 3^k, as CanonicalIndex
      // and Gather assume.
      for (int k = kFamilyDigits[f] - 1; k >= 0; --k)
        index = index * 3 + int(mover >> squares[k] & 1) + 2 * int(opponent >> squares[k] & 1);
      offsets[n++] = FamilyOffset(f) + index;
    }
  const std::uint64_t empty = ~(mover | opponent);
  const int empties = PopCount(empty);
  offsets[n++] = GlobalOffset(kMoverMobility) + PopCount(LegalMoves(mover, opponent));
  offsets[n++] = GlobalOffset(kOpponentMobility) + PopCount(LegalMoves(opponent, mover));
  offsets[n++] = GlobalOffset(kMoverPotential) + PopCount(empty & Neighbours(opponent));
  offsets[n++] = GlobalOffset(kOpponentPotential) + PopCount(empty & Neighbours(mover));
  // Adding kStageWidth - 1 rather than subtracting 1 keeps the index from going negative on a full
  // board: 0 empties gives 3, 1 gives 0, 4 gives 3.
  offsets[n++] = GlobalOffset(kEmptiesInStage) + (empties + kStageWidth - 1) % kStageWidth;
  // The difference runs from -64 to 64, so the shift by 64 fills 0..128, the table's 129 entries.
  offsets[n++] = GlobalOffset(kDiscDifference) + PopCount(mover) - PopCount(opponent) + 64;
  return n;
}

std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Bits are taken lowest first, so the polynomial is in its reflected form and the shifts go
      // right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace evaluation

using namespace evaluation;

PatternEvaluation::PatternEvaluation(std::vector<std::int16_t> weights)
    : weights_(std::move(weights)) {
  // Pads a short vector with zeros and cuts a long one, so that Estimate can index any stage
  // without checking bounds.
  weights_.resize(std::size_t(kStageCount) * kWeightsPerStage);
}

int PatternEvaluation::Estimate(std::uint64_t mover, std::uint64_t opponent) const {
  const std::uint64_t moverMoves = LegalMoves(mover, opponent);
  const std::uint64_t opponentMoves = LegalMoves(opponent, mover);
  // A finished game is scored exactly and never reaches the tables, so past this line at least one
  // square is empty.
  if (!moverMoves && !opponentMoves) return FinalScore(mover, opponent) * kEstimateUnit;
  const std::uint64_t empty = ~(mover | opponent);
  const int empties = PopCount(empty);
  const std::int16_t* w = weights_.data() + std::size_t(StageOf(empties)) * kWeightsPerStage;

  std::uint64_t m[8], o[8];
  m[0] = mover;
  o[0] = opponent;
  m[4] = FlipD(mover);
  o[4] = FlipD(opponent);
  // Fills each half from its base so that index g equals Image(x, g): 3 is V then H, and 7 is D,
  // V, H.
  for (int base : {0, 4}) {
    m[base + 1] = FlipV(m[base]);
    o[base + 1] = FlipV(o[base]);
    m[base + 2] = FlipH(m[base]);
    o[base + 2] = FlipH(o[base]);
    m[base + 3] = FlipH(m[base + 1]);
    o[base + 3] = FlipH(o[base + 1]);
  }
  int sum = 0;
  auto add = [&](int f, const int* images, int count) {
    const std::int16_t* table = w + FamilyOffset(f);
    for (int i = 0; i < count; ++i) {
      const int g = images[i];
      // A square holds at most one disc, so the mover's digits (1) and the opponent's (2) add
      // without carrying and form the same index that Features computes. Overlapping bitboards
      // would break this.
      sum += table[kTernary.of[Gather(f, m[g])] + 2 * kTernary.of[Gather(f, o[g])]];
    }
  };
  // These lists repeat kFamilyImages; a change to a family's images must be made in both places.
  add(kEdgeX, kSides, 4);
  add(kCorner33, kCorners, 4);
  add(kCorner25, kAll, 8);
  add(kLine2, kSides, 4);
  add(kLine3, kSides, 4);
  add(kLine4, kSides, 4);
  add(kDiagonal8, kMainDiagonals, 2);
  add(kDiagonal7, kCorners, 4);
  add(kDiagonal6, kCorners, 4);
  add(kDiagonal5, kCorners, 4);
  add(kDiagonal4, kCorners, 4);
  sum += w[GlobalOffset(kMoverMobility) + PopCount(moverMoves)];
  sum += w[GlobalOffset(kOpponentMobility) + PopCount(opponentMoves)];
  sum += w[GlobalOffset(kMoverPotential) + PopCount(empty & Neighbours(opponent))];
  sum += w[GlobalOffset(kOpponentPotential) + PopCount(empty & Neighbours(mover))];
  sum += w[GlobalOffset(kEmptiesInStage) + (empties + kStageWidth - 1) % kStageWidth];
  sum += w[GlobalOffset(kDiscDifference) + PopCount(mover) - PopCount(opponent) + 64];
  // The sum of weights has no natural bound, while no game can end by more than 64 discs.
  return std::clamp(sum, -64 * kEstimateUnit, 64 * kEstimateUnit);
}

namespace {

constexpr char kMagic[8] = {'R', 'N', 'V', 'L', 'E', 'V', 'A', 'L'};

void PutU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
std::uint32_t GetU32(const unsigned char* p) {
  // Widened before shifting, since a byte of 128 or more shifted by 24 would overflow a signed
  // int.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

}  // namespace

// Expects kStageCount * kWeightsPerStage weights; Parse refuses a file made from any other number.
std::string PatternEvaluation::Serialize(const std::vector<std::int16_t>& weights) {
  std::string body;
  body.reserve(weights.size() * 2);
  for (std::int16_t v : weights) {
    const auto u = static_cast<std::uint16_t>(v);
    body.push_back(char(u & 0xFF));
    body.push_back(char(u >> 8));
  }
  // The length is passed because kMagic has no terminating zero.
  std::string file(kMagic, sizeof kMagic);
  PutU32(file, kFormatVersion);
  PutU32(file, kLayout);
  PutU32(file, std::uint32_t(kStageCount));
  PutU32(file, std::uint32_t(weights.size() / kStageCount));
  // Lands at byte 24 and covers the body alone, so damage to the header is caught by Parse's field
  // checks instead.
  PutU32(file, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
  PutU32(file, 0);
  return file + body;
}

std::unique_ptr<PatternEvaluation> PatternEvaluation::Parse(const unsigned char* bytes,
                                                            std::size_t size, std::string& error) {
  const std::size_t body = std::size_t(kStageCount) * kWeightsPerStage * 2;
  if (size == 0) {
    error = "the file is empty";
    return nullptr;
  }
  // Compares only the bytes present, so a file cut off inside a correct magic is reported as
  // truncated, not as a foreign format.
  if (!std::equal(bytes, bytes + std::min(size, sizeof kMagic), kMagic)) {
    error = "not an evaluation file (wrong magic)";
    return nullptr;
  }
  // Must precede the GetU32 calls below, which read up to byte 31.
  if (size < kHeaderBytes) {
    error = "truncated: the header is incomplete";
    return nullptr;
  }
  if (GetU32(bytes + 8) != kFormatVersion) {
    error = "unsupported format version " + std::to_string(GetU32(bytes + 8));
    return nullptr;
  }
  if (GetU32(bytes + 12) == 1) {
    error =
        "feature layout 1 is no longer read (its weights lack the disc difference): "
        "retrain the weights";
    return nullptr;
  }
  if (GetU32(bytes + 12) != kLayout) {
    error = "unknown feature layout " + std::to_string(GetU32(bytes + 12));
    return nullptr;
  }
  if (GetU32(bytes + 16) != std::uint32_t(kStageCount) ||
      GetU32(bytes + 20) != std::uint32_t(kWeightsPerStage)) {
    error = "wrong layout: the stage count or the weights per stage differ from the layout's";
    return nullptr;
  }
  if (GetU32(bytes + 28) != 0) {
    error = "wrong layout: reserved header field is not 0";
    return nullptr;
  }
  if (size < kHeaderBytes + body) {
    error =
        "truncated: " + std::to_string(size) + " bytes of " + std::to_string(kHeaderBytes + body);
    return nullptr;
  }
  if (size > kHeaderBytes + body) {
    error = "wrong size: " + std::to_string(size) + " bytes, expected " +
            std::to_string(kHeaderBytes + body);
    return nullptr;
  }
  // Comes after both size checks, which ensure that exactly body bytes follow the header.
  if (Crc32(bytes + kHeaderBytes, body) != GetU32(bytes + 24)) {
    error = "bad checksum: the weights are damaged";
    return nullptr;
  }
  std::vector<std::int16_t> weights(body / 2);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const unsigned char* p = bytes + kHeaderBytes + 2 * i;
    weights[i] = static_cast<std::int16_t>(std::uint16_t(p[0] | p[1] << 8));
  }
  error.clear();
  return std::make_unique<PatternEvaluation>(std::move(weights));
}
