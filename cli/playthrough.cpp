#include "playthrough.h"

#include "rules/history.h"
#include "rules/moves.h"

namespace {

// The game's log lines, kept when asked; nothing else is shown.
class SilentView final : public NullGameView {
 public:
  explicit SilentView(bool keepLog) : keepLog_(keepLog) {}
  std::vector<std::string> lines;

  void LogLineAdded(const std::string& line) override {
    if (keepLog_) lines.push_back(line);
  }
  void LogCleared() override { lines.clear(); }

 private:
  bool keepLog_;
};

}  // namespace

struct Playthrough::Impl {
  explicit Impl(bool keepLog) : view(keepLog), game(view, rnd) {}
  SilentView view;
  FixedRandom rnd;  // never asked: Move and Pass are told the square
  Game game;
};

Playthrough::Playthrough(bool keepLog) : impl_(std::make_unique<Impl>(keepLog)) { Reset(); }

Playthrough::~Playthrough() = default;

void Playthrough::Reset() {
  Game& g = impl_->game;
  g.NewGame();
  // Colours matter to playback only for how the placed disc is drawn.
  g.st.HumanColor = Black;
  g.st.ComputerColor = White;
  movers_.clear();
}

void Playthrough::Move(int colour, int square) {
  GameState& st = impl_->game.st;
  RecordMove(st, colour, square);
  movers_.push_back(colour);
  impl_->game.PlayRecord(colour);
}

void Playthrough::Pass(int colour) {
  GameState& st = impl_->game.st;
  RecordPass(st);
  movers_.push_back(colour);
  impl_->game.PlayRecord(colour);
}

void Playthrough::Load(const GameLog& log) {
  Reset();
  const int n = static_cast<int>(log.Records.size());
  for (int k = 1; k <= n; ++k) movers_.push_back(log.MoverOf(k));
  impl_->game.ReplayLog(log);
}

const GameState& Playthrough::State() const { return impl_->game.st; }

const std::vector<std::string>& Playthrough::LogLines() const { return impl_->view.lines; }

Outlook OutlookOf(const Playthrough& game, int firstMover) {
  const GameState& st = game.State();
  Outlook o;
  const int n = game.Records();
  const int next = n == 0 ? firstMover : Opponent(game.MoverOf(n));
  if (IsGameOver(st) ||
      (!HasLegalMove(st.Board, next) && !HasLegalMove(st.Board, Opponent(next)))) {
    o.over = true;
    return o;
  }
  if (HasLegalMove(st.Board, next)) {
    o.toMove = next;
  } else {
    o.toMove = Opponent(next);
    o.passing = next;
  }
  return o;
}
