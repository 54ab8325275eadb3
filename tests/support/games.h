// Games with known endings for the tests of the review and of ranvel-cli's
// endgame commands.
#pragma once

// Black and White play perfectly from 12 empty squares on, except Black's h4
// at turn 53, which turns a win by 6 into a loss by 4: best was g6. The game
// ends 30-34 on a full board.
inline const char* const kLostGame =
    "c4c3c2d6f6f3d7b4b3d8f4f5b5d3e2a4a5f1a3f7e3d2c5b6e6a6g4a2g2f2a7c7g5d1g7h1e7a8b1h5b7b2a1g8f8c1g1"
    "c6h8b8c8e8h4g3e1g6h2h3h6h7";

// kLostGame's first 46 turns; from there on (14 empty squares) White plays
// perfectly and Black the move of the lowest result each time. Black's moves
// give away, by turn: 47 h4 30 discs (h8 was best, +12 for Black), 49 c6 8,
// 51 g3 2, 53 g1 6, 55 g6 2, 57 h7 4, 59 h2 none. The game ends 12-52 on a
// full board.
inline const char* const kBlunders =
    "c4c3c2d6f6f3d7b4b3d8f4f5b5d3e2a4a5f1a3f7e3d2c5b6e6a6g4a2g2f2a7c7g5d1g7h1e7a8b1h5b7b2a1g8f8c1h4"
    "e8c6h3g3b8g1h8g6c8h7e1h2h6";

// The README's reviewed game: 名人 (Black) against 初段 (White), 65 turns with
// four passes of White's and one of Black's near the end; White wins 40-24.
inline const char* const kSampleGame =
    "c4c3d3e3f3c5c6f5b5a5a4a6c2a3f2b3d2d1c1g3e1f1e2b1d6d7f4b6f6e6e7e8f7f8d8c8b4c7h3h4h5g4g5h6h2h1"
    "g6h7g7g2g1a1a7a8b7b8b2a2h8g8";
