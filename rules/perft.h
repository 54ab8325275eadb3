// Move counting from a position, built only from IsLegalMove and PlayOnCopy:
// the standard check that the move rules generate exactly the right moves.
#pragma once

// Number of move sequences of depth plies that colour, moving first, can play
// from board. A pass (a side with no legal move while the other side has
// one) counts as one ply; a finished game (neither side can move) counts as
// one leaf whatever depth is left; depth 0 (or below) is one leaf. colour is
// White or Black. Uses only stack arrays, no allocation.
long long Perft(const int board[64], int colour, int depth);
