/*
 * Turns board events into lists of steps and plays none of them itself. The event functions build
 * on CellSteps and SlideSteps and add the click where one belongs, while small helpers fill in
 * single steps. No state is shared, so a list depends only on its arguments. The lasting flags are
 * set so that playing those steps alone leaves the same final picture.
 */
#include "present/animation.h"

#include "rules/board.h"

namespace present {

namespace {

constexpr int kFlipMs = 50;      // between the frames of a turning disc
constexpr int kSlideSteps = 20;  // the computer's disc slides in this many steps
constexpr int kSlideMs = 10;     // held at each of them
constexpr int kComputerTurns = 4;

Step PictureStep(int square, Piece piece, bool frame, bool lasting) {
  Step step;
  step.kind = StepKind::Picture;
  step.square = square;
  step.piece = piece;
  step.frame = frame;
  step.lasting = lasting;
  return step;
}

Step DemoStep(Piece piece, bool frame, bool lasting) {
  Step step;
  step.kind = StepKind::DemoPicture;
  step.piece = piece;
  step.frame = frame;
  step.lasting = lasting;
  return step;
}

Step SlideStep(int square, int x, int y, bool lasting) {
  Step step;
  step.kind = StepKind::Slide;
  step.square = square;
  step.x = x;
  step.y = y;
  step.frame = true;
  step.lasting = lasting;
  return step;
}

Step HoldStep(int ms) {
  Step step;
  step.kind = StepKind::Hold;
  step.ms = ms;
  return step;
}

Step Simple(StepKind kind) {
  Step step;
  step.kind = kind;
  return step;
}

void Append(Steps& steps, const Steps& more) {
  steps.insert(steps.end(), more.begin(), more.end());
}

}  // namespace

Steps CellSteps(int square, int colour) {
  if (colour == Empty) return {PictureStep(square, Piece::green, false, true)};
  // Another colour gives an empty list, so DiscTurnedSteps then holds a click alone.
  if (colour != White && colour != Black) return {};
  // A disc turning to white shows its black face first, then its white one.
  const Piece first = colour == White ? Piece::bw : Piece::wb;
  const Piece second = colour == White ? Piece::wb : Piece::bw;
  const Piece disc = colour == White ? Piece::white : Piece::black;
  // Only the resting disc is lasting, as the two faces are passing frames. One turn holds for 100
  // ms in all, and no hold follows the disc itself.
  return {PictureStep(square, first, true, false), HoldStep(kFlipMs),
          PictureStep(square, second, true, false), HoldStep(kFlipMs),
          PictureStep(square, disc, true, true)};
}

Steps SlideSteps(int square, const BoardPlace& place) {
  const int tx = place.left + Column(square) * place.cell;
  const int ty = place.top + Row(square) * place.cell;
  // Whole steps, computed once: the slide ends short of the cell by the
  // remainder of the division.
  const int dx = (tx - place.homeX) / kSlideSteps;
  // With the default place, square 27 has its corner at (91, 123): dx is -45 / 20 = -2 and dy is
  // 115 / 20 = 5, so the last step stands at (96, 108).
  const int dy = (ty - place.homeY) / kSlideSteps;
  Steps steps;
  for (int i = 1; i <= kSlideSteps; ++i) {
    steps.push_back(SlideStep(square, place.homeX + dx * i, place.homeY + dy * i, false));
    steps.push_back(HoldStep(kSlideMs));
  }
  // Home again without a hold; lasting, so that a hurried replay also leaves the picture there.
  steps.push_back(SlideStep(square, place.homeX, place.homeY, true));
  return steps;
}

Steps DiscPlacedSteps(int square, int colour, Mover by, const BoardPlace& place) {
  Steps steps;
  if (by == Mover::User) {
    steps = CellSteps(square, colour);
  } else {
    steps = SlideSteps(square, place);
    // Each turn is a whole CellSteps list: after the slide's 200 ms the four take 400 ms before
    // the click.
    for (int i = 0; i < kComputerTurns; ++i) Append(steps, CellSteps(square, colour));
  }
  steps.push_back(Simple(StepKind::Click));
  return steps;
}

Steps DiscTurnedSteps(int square, int colour) {
  Steps steps = CellSteps(square, colour);
  steps.push_back(Simple(StepKind::Click));
  return steps;
}

Steps DiscTakenBackSteps(int square) { return CellSteps(square, Empty); }

Steps DiscTurnedBackSteps(int square, int colour) { return CellSteps(square, colour); }

Steps GameClearedSteps() { return {DemoStep(Piece::black, false, true)}; }

Steps DemoSteps() {
  Steps steps;
  for (int i = 0; i < 3; ++i) {
    for (Piece face : {Piece::bw, Piece::wb, Piece::white}) {
      steps.push_back(DemoStep(face, true, false));
      steps.push_back(Simple(StepKind::HoldInterval));
    }
  }
  // The only lasting step here, so a hurried replay goes straight to black.
  steps.push_back(DemoStep(Piece::black, true, true));
  return steps;
}

}  // namespace present
