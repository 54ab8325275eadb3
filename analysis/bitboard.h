// A second representation of a position, for the exact endgame judge only:
// one 64-bit set of discs per side, bit s = square s (row * 8 + column, a1 =
// bit 0). It exists for speed; tests hold it to the move rules of rules/
// (perft and every move of random games), which stay the game's own rules.
#pragma once

#include <cstdint>
#include <initializer_list>

// The discs of the side to move and of its opponent.
struct BitBoard {
  std::uint64_t mover = 0;
  std::uint64_t opponent = 0;
};

// The bitboards of board (colours as in rules/board.h) with colour to move.
BitBoard BitBoardOf(const int board[64], int colour);

// Writes the position back as a Board: the mover's discs as moverColour, the
// opponent's as 3 - moverColour.
void BoardOf(const BitBoard& b, int moverColour, int board[64]);

// The number of set bits: one instruction where the target has it, else
// counted in place (a call to the compiler's library routine would cost more
// than the counting itself on the judge's hottest paths).
inline int PopCount(std::uint64_t x) {
#ifdef __POPCNT__
  return __builtin_popcountll(x);
#else
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}
inline int EmptyCount(const BitBoard& b) { return 64 - PopCount(b.mover | b.opponent); }

// The most legal moves a position can have: every legal move is an empty
// square, and a move needs a disc of each side on the board. (Games reach
// more than 32; constructed positions more still.)
inline constexpr int kMaxMoves = 62;

// The squares where the side owning `mover` may place a disc.
inline std::uint64_t LegalMoves(std::uint64_t mover, std::uint64_t opponent) {
  // Runs of opponent discs grown from the mover's discs in each direction,
  // one disc and then two at a time (a run is at most six discs long); the
  // edge columns are cut from the horizontal and diagonal runs so that no run
  // wraps from one row into the next.
  const std::uint64_t inner = opponent & 0x7E7E7E7E7E7E7E7EULL;
  const std::uint64_t empty = ~(mover | opponent);
  std::uint64_t moves = 0;
  auto grow = [&](std::uint64_t mask, int shift) {
    const std::uint64_t pairsUp = mask & (mask << shift), pairsDown = mask & (mask >> shift);
    std::uint64_t up = mask & (mover << shift);
    std::uint64_t down = mask & (mover >> shift);
    up |= mask & (up << shift);
    down |= mask & (down >> shift);
    up |= pairsUp & (up << (2 * shift));
    down |= pairsDown & (down >> (2 * shift));
    up |= pairsUp & (up << (2 * shift));
    down |= pairsDown & (down >> (2 * shift));
    moves |= (up << shift) | (down >> shift);
  };
  grow(inner, 1);
  grow(opponent, 8);
  grow(inner, 7);
  grow(inner, 9);
  return moves & empty;
}

// Tables for turning discs one line at a time: the line through a square in
// one direction is read into eight bits (bit i = its square in column i, or
// in row i for a column), looked up here and written back.
struct LineTables {
  // For a disc placed at position pos of a line and the opponent's discs on
  // the line (bit i = position i), the square just beyond each run of
  // opponent discs that starts next to pos: where a disc of the mover would
  // close the run.
  std::uint8_t ends[8][256];
  // For pos and a set of closing squares, the positions strictly between pos
  // and each of them: the discs turned.
  std::uint8_t between[8][256];
  // The diagonal (up-right) and antidiagonal (up-left) through each square.
  std::uint64_t diagonal[64], anti[64];
  constexpr LineTables() : ends(), between(), diagonal(), anti() {
    for (int pos = 0; pos < 8; ++pos)
      for (int bits = 0; bits < 256; ++bits)
        for (int step : {-1, 1}) {
          int k = pos + step;
          while (k >= 0 && k < 8 && ((bits >> k) & 1)) k += step;
          if (k >= 0 && k < 8 && k != pos + step) ends[pos][bits] |= std::uint8_t(1 << k);
          for (int e = pos + step; e >= 0 && e < 8; e += step)
            if ((bits >> e) & 1) {
              for (int m = pos + step; m != e; m += step)
                between[pos][bits] |= std::uint8_t(1 << m);
              break;
            }
        }
    for (int s = 0; s < 64; ++s)
      for (int t = 0; t < 64; ++t) {
        if (t / 8 - t % 8 == s / 8 - s % 8) diagonal[s] |= std::uint64_t{1} << t;
        if (t / 8 + t % 8 == s / 8 + s % 8) anti[s] |= std::uint64_t{1} << t;
      }
  }
};
inline constexpr LineTables kLineTables{};

// The column's squares of x gathered into eight bits, bit i from row i (by
// one multiplication, whose partial products never overlap).
inline unsigned ColumnBits(std::uint64_t x, int column) {
  return (((x >> column) & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56;
}
// The squares of x on a line meeting each column at most once (a diagonal),
// gathered into eight bits, bit i from column i (each row adds its own
// column's bit to the top byte, so nothing carries).
inline unsigned DiagonalBits(std::uint64_t x, std::uint64_t line) {
  return ((x & line) * 0x0101010101010101ULL) >> 56;
}

// The discs that a disc of `mover` on the empty square would turn (0 when
// the move is not legal).
inline std::uint64_t Flips(int square, std::uint64_t mover, std::uint64_t opponent) {
  const int row = square / 8, column = square % 8;
  const std::uint64_t diagonal = kLineTables.diagonal[square], anti = kLineTables.anti[square];
  auto turned = [](int pos, unsigned moverBits, unsigned opponentBits) -> std::uint64_t {
    return kLineTables.between[pos][kLineTables.ends[pos][opponentBits] & moverBits];
  };
  // Turned discs never lie at a line's ends (bits 0 and 7), so spreading a
  // column's bits back with one multiplication carries nothing.
  const std::uint64_t rowTurned =
      turned(column, (mover >> (row * 8)) & 0xFF, (opponent >> (row * 8)) & 0xFF) << (row * 8);
  const std::uint64_t columnTurned =
      ((turned(row, ColumnBits(mover, column), ColumnBits(opponent, column)) *
        0x0002040810204081ULL) &
       0x0101010101010101ULL)
      << column;
  const std::uint64_t diagonalTurned =
      (turned(column, DiagonalBits(mover, diagonal), DiagonalBits(opponent, diagonal)) *
       0x0101010101010101ULL) &
      diagonal;
  const std::uint64_t antiTurned =
      (turned(column, DiagonalBits(mover, anti), DiagonalBits(opponent, anti)) *
       0x0101010101010101ULL) &
      anti;
  return rowTurned | columnTurned | diagonalTurned | antiTurned;
}

// The position after the mover plays on square, seen from the other side
// (which moves next). Precondition: flips = Flips(square, ...) is not 0.
inline BitBoard Play(const BitBoard& b, int square, std::uint64_t flips) {
  return BitBoard{b.opponent & ~flips, b.mover | flips | (1ULL << square)};
}

// The same position with the other side to move (a pass).
inline BitBoard Passed(const BitBoard& b) { return BitBoard{b.opponent, b.mover}; }

// The final disc difference of a finished game for the mover: mover's discs
// minus opponent's, with the empty squares going to the winner.
inline int FinalScore(std::uint64_t mover, std::uint64_t opponent) {
  const int m = PopCount(mover), o = PopCount(opponent);
  const int diff = m - o, empty = 64 - m - o;
  return diff > 0 ? diff + empty : diff < 0 ? diff - empty : 0;
}

// Move counting as rules/perft.h does it (a pass is a ply, a finished game is
// one leaf), on bitboards.
long long BitPerft(const BitBoard& b, int depth);
