#include "cli/solve.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "analysis/midgame.h"
#include "analysis/solver.h"
#include "cli/commands.h"
#include "cli/diagram.h"
#include "cli/errors.h"
#include "cli/evaluation.h"
#include "cli/jsontext.h"
#include "game/evaluationfile.h"
#include "play/notation.h"

std::string Signed(int v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

void ParsePosition(const std::string& text, int board[64], int* colour) {
  // The position as given, shortened, with anything but printable ASCII as "?".
  std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  const std::string what = "position \"" + shown + "\"";
  if (text.empty())
    FailInput(
        "the position is empty: it needs 64 squares a1 to h8, row by row, a space and the side "
        "to move (an empty game \"\" is the opening position)");
  size_t i = 0;
  for (int s = 0; s < 64; ++s, ++i) {
    if (i >= text.size())
      FailInput(what + ": the board has " + std::to_string(s) +
                " squares; it needs 64 (a1 to h8, row by row)");
    const char c = text[i];
    if (c == 'X' || c == 'x' || c == '*')
      board[s] = Black;
    else if (c == 'O' || c == 'o')
      board[s] = White;
    else if (c == '-' || c == '.')
      board[s] = Empty;
    else
      FailInput(what + ": character " + std::to_string(i + 1) + " (square " + SquareName(s) +
                ") is not X, *, O, - or .");
  }
  size_t j = i;
  while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
  if (j == i)
    FailInput(what + ": a space and the side to move (X/O or B/W) must follow the 64 squares");
  const std::string side = text.substr(j);
  if (side == "X" || side == "x" || side == "B" || side == "b" || side == "*")
    *colour = Black;
  else if (side == "O" || side == "o" || side == "W" || side == "w")
    *colour = White;
  else
    FailInput(what + ": the side to move must be X or O (or B or W)");
}

namespace {

// A line on standard error, redrawn every tenth of a second once a second has
// passed, until the solution is done: the moves solved of the position's
// legal moves (known from the start), the time so far and a turning bar, so
// that a long first move still shows the search at work. The search itself
// runs on the calling thread; this one only watches.
class ProgressLine {
 public:
  // moves: the legal moves of the position solved (0 when it passes).
  ProgressLine(bool shown, int moves) : start_(std::chrono::steady_clock::now()) {
    total_ = moves;
    if (shown) ticker_ = std::thread([this] { Tick(); });
  }
  ~ProgressLine() { Stop(); }
  void Stop() {
    if (!ticker_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    wake_.notify_all();
    ticker_.join();
    if (drawn_) std::fprintf(stderr, "\r%60s\r", "");
  }
  static void Update(void* self, int done, int total) {
    auto* p = static_cast<ProgressLine*>(self);
    p->done_ = done;
    p->total_ = total;
  }
  // The same for a search by iterative deepening: the depth searched too.
  static void UpdateDepth(void* self, int depth, int done, int total) {
    static_cast<ProgressLine*>(self)->depth_ = depth;
    Update(self, done, total);
  }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  void Tick() {
    static const char kTurn[] = {'|', '/', '-', '\\'};
    std::unique_lock<std::mutex> lock(mutex_);
    for (int tick = 0;
         !wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return finished_; });) {
      const double seconds = Seconds();
      if (seconds < 1.0) continue;
      drawn_ = true;
      const char turn = kTurn[tick++ % 4];
      if (depth_.load() > 0)
        std::fprintf(stderr, "\rsearching %d moves deep: %d of %d moves done, %.1f s %c",
                     depth_.load(), done_.load(), total_.load(), seconds, turn);
      else if (total_.load() == 0)
        std::fprintf(stderr, "\rsolving the position after the pass, %.1f s %c", seconds, turn);
      else
        std::fprintf(stderr, "\rsolving: %d of %d moves done, %.1f s %c", done_.load(),
                     total_.load(), seconds, turn);
      std::fflush(stderr);
    }
  }

  std::chrono::steady_clock::time_point start_;
  std::atomic<int> done_{0}, total_{0}, depth_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  bool drawn_ = false;
  std::thread ticker_;
};

// A position solved, as the solve command reports it.
struct Solution {
  int board[64];
  int colour;   // the side to move; Black when the game is over
  int empties;  // empty squares
  Judgement j;  // when j.gameOver, j.score is colour's final disc difference
  bool exact = true;
  int depth = 0;  // estimates: the depth asked for
  double seconds;
};

// An estimate in whole discs, halves away from zero.
int Discs(int estimate) {
  return static_cast<int>(std::lround(static_cast<double>(estimate) / kEstimateUnit));
}

Solution Solve(const SolveRequest& q) {
  Solution r;
  r.colour = Black;
  if (q.position) {
    ParsePosition(q.positionText, r.board, &r.colour);
  } else {
    Playthrough game;
    LoadGame(q.gameArg, game);
    std::copy(game.State().Board, game.State().Board + 64, r.board);
    const Outlook o = OutlookOf(game);
    r.colour = o.over ? Black : o.toMove;
  }
  const BitBoard b = BitBoardOf(r.board, r.colour);
  r.empties = EmptyCount(b);
  const bool over = !LegalMoves(b.mover, b.opponent) && !LegalMoves(b.opponent, b.mover);
  // A search as deep as the empty squares reaches the end of every line: it
  // is the exact solution, which the solver finds far sooner.
  const bool estimate = q.depth > 0 && q.depth < r.empties;
  const std::string empties = std::to_string(r.empties) + " empty squares";
  const std::string limit = std::to_string(q.maxEmpties);
  const std::string depth = "--depth " + std::to_string(q.depth);
  const std::string deepest = std::to_string(kMaxEstimateDepth);
  if (!over && !estimate && r.empties > q.maxEmpties) {
    if (q.depth == 0)
      FailInput("the position has " + empties + ", more than the limit of " + limit +
                ": an exact solution could take hours (raise it with --max-empties N, or "
                "estimate with --depth N, N at most " +
                deepest + ")");
    FailInput(depth + " reaches the end of the game from " + empties +
              ", which is an exact solution, and " + empties + " are more than the limit of " +
              limit +
              ": it could take hours (raise the limit with --max-empties N, or estimate "
              "with a --depth of at most " +
              deepest + ")");
  }
  if (!over && estimate && q.depth > kMaxEstimateDepth)
    FailInput(depth + " is deeper than an estimate can search in reasonable time: at most " +
              deepest + " moves, each move more taking several times as long" +
              (r.empties <= q.maxEmpties
                   ? "; the position has " + empties + ", which are solved exactly without --depth"
                   : std::string()));

  ProgressLine progress(q.showProgress && !over, std::popcount(LegalMoves(b.mover, b.opponent)));
  if (over) {
    r.j.gameOver = true;
    r.j.score = FinalScore(b.mover, b.opponent);
    r.depth = q.depth;
  } else if (estimate) {
    const Evaluator& evaluator = TrainedEvaluation();
    MidgameSearch search;
    MidgameBudget budget;
    budget.depth = q.depth;
    const MidgameResult m = search.Search(b, evaluator, !q.bestOnly, budget, nullptr,
                                          ProgressLine::UpdateDepth, &progress);
    r.exact = m.exact;
    r.depth = q.depth;
    r.j.moves = m.moves;
    r.j.score = Discs(m.score);
    r.j.best = m.best;
    r.j.allValues = m.allValues;
    for (int s = 0; s < 64; ++s) r.j.value[s] = Discs(m.value[s]);
    r.j.nodes = m.nodes;
  } else {
    // With enough empty squares the trained evaluation orders the solver's
    // moves (docs/performance.md compares the orderings); the results are the
    // same without it, so a missing or damaged file only costs time.
    const PatternEvaluation* evaluation =
        r.empties >= EndgameSolver::kEvaluatorEmpties ? ShippedEvaluation() : nullptr;
    EndgameSolver solver(20, EndgameSolver::Instructions::Best, evaluation);
    r.j = solver.Judge(b, !q.bestOnly, ProgressLine::Update, &progress);
    r.depth = q.depth;
  }
  progress.Stop();
  r.seconds = progress.Seconds();
  // A finished game is told from Black's side, whichever side a position
  // named to move.
  if (r.j.gameOver && r.colour == White) {
    r.colour = Black;
    r.j.score = -r.j.score;
  }
  return r;
}

std::string SolutionJson(const Solution& r) {
  JsonObject moves;
  JsonArray best;
  const std::uint64_t valued = r.j.allValues ? r.j.moves : r.j.best;
  for (int s = 0; s < 64; ++s) {
    if ((valued >> s) & 1) moves.Add(SquareName(s), r.j.value[s]);
    if ((r.j.best >> s) & 1) best.Add(SquareName(s));
  }
  JsonObject o;
  o.Add("to_move", r.j.gameOver ? JsonValue(nullptr) : ColourName(r.colour))
      .Add("empties", r.empties)
      .Add("moves", moves)
      .Add("best", best)
      .Add("score", r.j.score);
  if (r.depth > 0) o.Add("exact", r.exact).Add("depth", r.depth);
  return o.Add("nodes", r.j.nodes).Add("seconds", Rounded(r.seconds, 3)).Text() + "\n";
}

std::string SolutionText(const Solution& r) {
  const Judgement& j = r.j;
  const int colour = r.colour;
  // Each valued square shows its result, right-aligned; "*" marks the best.
  const std::uint64_t valued = j.allValues ? j.moves : j.best;
  std::string text = Diagram(4, 2, [&](int s) {
    if (!((valued >> s) & 1)) return std::string("  ") + Mark(r.board[s]) + " ";
    std::string v = Signed(j.value[s]);
    return std::string(3 - v.size(), ' ') + v + ((j.best >> s) & 1 ? "*" : " ");
  });
  text += std::to_string(r.empties) + " empty squares. ";
  if (j.gameOver) {
    const int diff = j.score;
    return text + "The game is over: " +
           (diff == 0 ? std::string("a draw.\n")
                      : ColourName(diff > 0 ? colour : Opponent(colour)) + " wins by " +
                            std::to_string(diff > 0 ? diff : -diff) + " discs.\n");
  }
  std::string side = ColourName(colour);
  side[0] = static_cast<char>(side[0] - 'a' + 'A');
  // How the numbers were found: exactly, or by a search some moves deep.
  const std::string play = r.exact ? "with perfect play of both sides"
                                   : "by an estimate from a search " + std::to_string(r.depth) +
                                         " moves deep (not exact)";
  if (!j.moves) {
    text += side + " has no legal move and passes. " + (r.exact ? "With perfect play " : "") +
            ColourName(colour) + " ends " + Signed(j.score) + " discs" +
            (r.exact ? "" : " " + play) + ".\n";
  } else {
    text += side + " to move. The numbers are the discs " + ColourName(colour) +
            " ends ahead (+) or behind (-) after that move " + play + ".\n";
    if (!j.allValues) text += "Only the best move is valued (--best).\n";
    text += "Best: ";
    for (int s = 0, k = 0; s < 64; ++s)
      if ((j.best >> s) & 1) text += (k++ ? " " : "") + SquareName(s);
    text += " (" + Signed(j.score) + ")\n";
  }
  if (r.exact && r.depth > 0)
    text += "Exact: a search " + std::to_string(r.depth) + " moves deep reaches the end of the " +
            "game from " + std::to_string(r.empties) + " empty squares; solved exactly.\n";
  char line[96];
  std::snprintf(line, sizeof line, "%llu positions searched in %.2f s\n",
                static_cast<unsigned long long>(j.nodes), r.seconds);
  return text + line;
}

}  // namespace

std::string SolveCommand(const SolveRequest& request) {
  const Solution r = Solve(request);
  return request.json ? SolutionJson(r) : SolutionText(r);
}
