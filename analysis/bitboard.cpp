#include "analysis/bitboard.h"

BitBoard BitBoardOf(const int board[64], int colour) {
  BitBoard b;
  for (int s = 0; s < 64; ++s) {
    if (board[s] == colour) b.mover |= 1ULL << s;
    if (board[s] == 3 - colour) b.opponent |= 1ULL << s;
  }
  return b;
}

void BoardOf(const BitBoard& b, int moverColour, int board[64]) {
  for (int s = 0; s < 64; ++s)
    board[s] = (b.mover >> s) & 1 ? moverColour : (b.opponent >> s) & 1 ? 3 - moverColour : 0;
}

long long BitPerft(const BitBoard& b, int depth) {
  if (depth <= 0) return 1;
  std::uint64_t moves = LegalMoves(b.mover, b.opponent);
  if (moves == 0) {
    if (LegalMoves(b.opponent, b.mover) == 0) return 1;
    return BitPerft(Passed(b), depth - 1);
  }
  if (depth == 1) return PopCount(moves);
  long long total = 0;
  for (; moves; moves &= moves - 1) {
    const int s = __builtin_ctzll(moves);
    total += BitPerft(Play(b, s, Flips(s, b.mover, b.opponent)), depth - 1);
  }
  return total;
}
