// The board's animations as data: each of the game's board events (GameView)
// turned into the steps a front end plays, in order. The window plays them
// through its pacer, the page frame by frame, the game's tests read them.
//
// A loaded log's replay may be hurried: from then on only the lasting steps
// are played, none of them as a frame, so each animation ends where it would
// have ended, without frames, waits or clicks.
#pragma once

#include <vector>

#include "game/ports.h"
#include "present/boardscreen.h"

namespace present {

// Where the board lies in the window, in layout pixels: its top-left corner
// and cell size, and the home of the computer's colour picture, which
// slides onto the board.
struct BoardPlace {
  int left = 16, top = 48, cell = 25;
  int homeX = 136, homeY = 8;
};

enum class StepKind {
  Picture,       // the square's cell shows piece
  DemoPicture,   // the animation panel's disc shows piece
  Slide,         // the computer's colour picture stands at (x, y)
  Click,         // one click, while sound is on
  Hold,          // the frame stays for ms milliseconds
  HoldInterval,  // the frame stays for the animation panel's interval, read
                 // as the hold begins
};

struct Step {
  StepKind kind = StepKind::Hold;
  // Picture: the cell; Slide: the square the disc slides toward.
  int square = -1;
  Piece piece = Piece::green;  // Picture, DemoPicture
  int x = 0, y = 0;            // Slide
  int ms = 0;                  // Hold
  // Picture, DemoPicture, Slide: an animation frame, made visible at once
  // (before the hold that follows); otherwise it shows at the next paint.
  bool frame = false;
  // Where the animation ends: played by a hurried replay too.
  bool lasting = false;
};

using Steps = std::vector<Step>;

// The steps of the board's events.
// The user's disc turns in once; the computer's slides in from its colour
// picture and turns over four times where it lands. One click either way.
Steps DiscPlacedSteps(int square, int colour, Mover by, const BoardPlace& place = {});
// The disc turns over, with one click.
Steps DiscTurnedSteps(int square, int colour);
// The cell shows the plain cell again, without a click.
Steps DiscTakenBackSteps(int square);
// The disc turns back over, without a click.
Steps DiscTurnedBackSteps(int square, int colour);
// The animation panel's disc shows black again.
Steps GameClearedSteps();

// The parts they are made of.
// The cell shown as colour (a Board value): the plain cell at once for
// Empty; for White or Black the two faces of the turning disc then the disc,
// each a frame, 50 ms between frames; nothing for any other value.
Steps CellSteps(int square, int colour);
// The computer's colour picture from its home toward the square's cell in
// 20 whole steps of 10 ms, which end short of the cell by the remainder of
// the division, then back home.
Steps SlideSteps(int square, const BoardPlace& place = {});
// The animation panel's demonstration: the disc turned three times, each
// frame held for the panel's interval, then black again.
Steps DemoSteps();

}  // namespace present
