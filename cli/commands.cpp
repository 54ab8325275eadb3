#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ai/choose.h"
#include "ai/weights.h"
#include "cli/diagram.h"
#include "cli/errors.h"
#include "cli/jsontext.h"
#include "cli/progress.h"
#include "game/files.h"
#include "play/gamelog.h"
#include "play/match.h"
#include "play/notation.h"
#include "rules/history.h"
#include "rules/moves.h"
#include "rules/perft.h"

namespace {

std::string LevelLabel(int level) {
  return std::string(kLevelNames[level]) + " (level " + std::to_string(level) + ")";
}

// Why a file could not be read, in a few words.
std::string ReadFailure(const FileRead& file) {
  const FileFailure& f = file.failure;
  switch (f.problem) {
    case FileProblem::TooLarge:
      return "it is larger than " + std::to_string(kMaxFileBytes / 1024) +
             " KB, far more than any game log or weight table";
    case FileProblem::NotRegular:
      return f.error == EISDIR ? "it is a directory"
                               : "it is not a regular file (a device, socket or terminal)";
    case FileProblem::NoWriter:
      return "it is a named pipe that nothing writes to";
    default:
      return f.error != 0 ? std::strerror(f.error) : "it could not be read";
  }
}

// The bytes of a file named on the command line (the name's bytes as given),
// or a pipe with a writer such as /dev/stdin.
std::string ReadFileOrFail(const std::string& path) {
  const FileRead file = ReadFileBounded(path, true);
  if (!file.ok()) FailInput(path + ": cannot read the file: " + ReadFailure(file));
  return file.bytes;
}

// The position itself: one mark per cell.
std::string BoardDiagram(const int board[64]) {
  return Diagram(1, 0, [&](int s) { return std::string(Mark(board[s])); });
}

std::string Counts(const int scores[3]) {
  return std::string("● black ") + std::to_string(scores[Black]) + "   ○ white " +
         std::to_string(scores[White]) + "\n";
}

// What follows a loaded game: a log with no records is the user's turn,
// whatever colour the user has, as in the game; a transcript starts with
// Black.
Outlook OutlookAfter(const Playthrough& game, const GameSource& source) {
  return OutlookOf(game, game.Records() == 0 && source.humanColor ? source.humanColor : Black);
}

std::string Situation(const int scores[3], const Outlook& o) {
  if (o.over) {
    const int b = scores[Black], w = scores[White];
    const std::string score = std::to_string(std::max(b, w)) + "-" + std::to_string(std::min(b, w));
    if (b == w) return "Game over: a draw, " + score + ".\n";
    return "Game over: " + ColourName(b > w ? Black : White) + " wins " + score + ".\n";
  }
  std::string text = ColourName(o.toMove) + " to move";
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  if (o.passing) text += " (" + ColourName(o.passing) + " has no legal move and passes)";
  return text + ".\n";
}

// The position after a game and what each level asked about makes of it.
struct LevelsJudgement {
  int board[64];
  int scores[3];
  Outlook outlook;
  // (level, its values), in level order; empty values when the game is over.
  std::vector<std::pair<int, MoveValues>> levels;
};

// level -1 = all four.
LevelsJudgement JudgeLevels(const std::string& gameArg, int level, const int weights[64]) {
  Playthrough game;
  const GameSource source = LoadGame(gameArg, game);
  const GameState& st = game.State();
  LevelsJudgement j;
  std::copy(st.Board, st.Board + 64, j.board);
  std::copy(st.Scores, st.Scores + 3, j.scores);
  j.outlook = OutlookAfter(game, source);
  for (int lv = level < 0 ? 0 : level; lv <= (level < 0 ? LevelCount - 1 : level); ++lv)
    j.levels.emplace_back(
        lv, j.outlook.over ? MoveValues{} : ValueMoves(st.Board, j.outlook.toMove, lv, weights));
  return j;
}

std::string LevelsJson(const LevelsJudgement& j) {
  JsonArray levels;
  for (const auto& [lv, view] : j.levels) {
    JsonObject values;
    JsonArray choices;
    for (int s = 0; s < 64; ++s) {
      if ((view.shown >> s) & 1) values.Add(SquareName(s), view.value[s]);
      if ((view.choices >> s) & 1) choices.Add(SquareName(s));
    }
    levels.Add(JsonObject()
                   .Add("level", lv)
                   .Add("name", kLevelNames[lv])
                   .Add("values", values)
                   .Add("choices", choices));
  }
  const JsonValue toMove = j.outlook.over ? JsonValue(nullptr) : ColourName(j.outlook.toMove);
  return JsonObject().Add("to_move", toMove).Add("levels", levels).Text() + "\n";
}

std::string LevelsText(const LevelsJudgement& j) {
  const Outlook& o = j.outlook;
  std::string text = BoardDiagram(j.board) + Counts(j.scores) + Situation(j.scores, o);
  if (o.over) return text;
  for (const auto& [lv, view] : j.levels) {
    text += "\n" + LevelLabel(lv) + " for " + ColourName(o.toMove) + "\n";
    // Each legal square shows its value, right-aligned; a "*" after the value
    // marks the squares the level chooses among.
    std::string core[64];
    int digits = 1;
    for (int s = 0; s < 64; ++s) {
      if (!((view.shown >> s) & 1)) continue;
      core[s] = std::to_string(view.value[s]);
      digits = std::max(digits, static_cast<int>(core[s].size()));
    }
    text += Diagram(digits + 1, digits - 1, [&](int s) {
      const bool number = !core[s].empty();
      const int shown = number ? static_cast<int>(core[s].size()) : 1;
      return std::string(digits - shown, ' ') + (number ? core[s] : Mark(j.board[s])) +
             ((view.choices >> s) & 1 ? "*" : " ");
    });
    text += "Chooses among: ";
    if (view.choices == 0) text += "(none: it passes)";
    for (int s = 0, k = 0; s < 64; ++s)
      if ((view.choices >> s) & 1) text += (k++ ? " " : "") + SquareName(s);
    text += '\n';
  }
  return text;
}

// Discs at the end of a game, averaged over the match.
double AverageDiscs(const MatchSide& side, int games) {
  return static_cast<double>(side.discs) / games;
}

std::string MatchJson(const MatchResult& r) {
  auto side = [&](const MatchSide& s) {
    return JsonObject()
        .Add("level", s.level)
        .Add("name", kLevelNames[s.level])
        .Add("wins", s.wins)
        .Add("draws", s.draws)
        .Add("losses", s.losses)
        .Add("average_discs", Rounded(AverageDiscs(s, r.games), 2));
  };
  return JsonObject()
             .Add("games", r.games)
             .Add("seed", r.seed)
             .Add("black", side(r.black))
             .Add("white", side(r.white))
             .Text() +
         "\n";
}

std::string MatchText(const MatchResult& r) {
  std::string text = "Black " + LevelLabel(r.black.level) + " against white " +
                     LevelLabel(r.white.level) + ", " + std::to_string(r.games) + " games, seed " +
                     std::to_string(r.seed) + "\n";
  char line[160];
  std::snprintf(line, sizeof line, "%8s%6s%7s%8s%15s\n", "", "wins", "draws", "losses",
                "average discs");
  text += line;
  for (const MatchSide* s : {&r.black, &r.white}) {
    // The labels are padded by hand: a disc mark is three bytes wide in UTF-8.
    std::snprintf(line, sizeof line, "%6d%7d%8d%15.2f\n", s->wins, s->draws, s->losses,
                  AverageDiscs(*s, r.games));
    text += std::string(s == &r.black ? "● black" : "○ white") + " " + line;
  }
  return text;
}

}  // namespace

bool IsFileArgument(const std::string& arg) {
  if (arg.find('/') != std::string::npos) return true;
  if (arg.size() >= 4) {
    std::string tail = arg.substr(arg.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".log") return true;
  }
  std::error_code ec;
  return !arg.empty() && std::filesystem::exists(arg, ec);
}

GameSource LoadGame(const std::string& arg, Playthrough& game) {
  GameSource source;
  if (!IsFileArgument(arg)) {
    source.label = "transcript";
    const std::string fault = PlayTranscript(arg, game);
    if (!fault.empty()) FailInput(fault);
    return source;
  }
  source.label = arg;
  const GameLogResult result = ParseGameLog(ReadFileOrFail(arg));
  if (!result.ok()) FailInput(arg + ": not a game log the game can load: " + result.error);
  game.Load(result.log);
  source.humanColor = result.log.HumanColor;
  return source;
}

void LoadWeightsStrict(const std::string& path, int weights[64]) {
  const TableVerdict verdict = ReadWeightsTable(ReadFileOrFail(path), weights);
  if (verdict.ok()) return;
  std::string detail;
  switch (verdict.problem) {
    case TableProblem::Utf16:
      detail = "the file is UTF-16 text; save it as UTF-8 or ASCII";
      break;
    case TableProblem::Missing:
      detail = "the file ends after " + std::to_string(verdict.value - 1) + " values";
      break;
    default:
      // The text as found, control characters shown as "?".
      std::string shown = verdict.text;
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
      detail = "line " + std::to_string(verdict.line) + " has \"" + shown + "\" there";
  }
  FailInput(path + ": value " + std::to_string(verdict.value) +
            " is missing or not a 32-bit integer (a .tbl file holds 64 integers); " + detail);
}

std::string PerftCommand(int depth) {
  int board[64];
  SetOpeningBoard(board);
  return std::to_string(Perft(board, Black, depth)) + "\n";
}

std::string ShowCommand(const std::string& gameArg) {
  Playthrough game;
  const GameSource source = LoadGame(gameArg, game);
  const GameState& st = game.State();
  std::string text = BoardDiagram(st.Board);
  text += Counts(st.Scores);
  text += Situation(st.Scores, OutlookAfter(game, source));
  std::string reason;
  const std::optional<std::string> transcript = TranscriptOf(game, &reason);
  text += "Transcript: " + (transcript ? *transcript : "(none: " + reason + ")") + "\n";
  text += "Log:\n";
  for (const std::string& line : game.LogLines()) text += line + "\n";
  return text;
}

std::string ValuesCommand(const std::string& gameArg, int level, const int weights[64], bool json) {
  const LevelsJudgement j = JudgeLevels(gameArg, level, weights);
  return json ? LevelsJson(j) : LevelsText(j);
}

std::string ConvertCommand(const std::string& gameArg, bool toLog, int human) {
  Playthrough game;
  LoadGame(gameArg, game);
  if (!toLog) {
    std::string reason;
    const std::optional<std::string> transcript = TranscriptOf(game, &reason);
    if (!transcript) FailInput(gameArg + ": cannot be written as a transcript: " + reason);
    return *transcript + "\n";
  }
  // The game saves a log on the user's turn, so its last record is the
  // computer's and the user is the side that did not make the last turn.
  const int n = game.Records();
  const int lastMover = n == 0 ? White : game.MoverOf(n);
  if (human == 0) human = Opponent(lastMover);
  const GameState& st = game.State();
  // A game that is over by the game's own end test (full board, a side
  // wiped out, two passes) loads whoever made its last turn.
  const bool finished = n > 0 && IsGameOver(st);
  if (lastMover == human && n > 0 && !finished) {
    // The computer may still owe a pass: with no legal move of its own, its
    // turn is a pass and the log ends with that (also when neither side can
    // move any more: the game then ends at the user's pass).
    const Outlook o = OutlookOf(game);
    if (!o.over && o.passing != Opponent(human))
      FailInput("the last turn (turn " + std::to_string(n) + ") is " + ColourName(human) +
                "'s, but a log ends with the computer's turn; use --human " +
                ColourName(Opponent(human)));
    if (n >= MaxMoveNumber) FailInput("the game has too many turns for a log");
    game.Pass(Opponent(human));
  }
  const std::string text = FormatGameLog(human, game.State().History, game.Records());
  // Only a log that the game would load is written.
  const GameLogResult check = ParseGameLog(text);
  if (!check.ok()) FailInput("the converted log would not load in the game: " + check.error);
  return text;
}

std::string MatchCommand(int blackLevel, int whiteLevel, int games, std::uint64_t seed,
                         const int weights[64], bool json, bool showProgress) {
  ProgressBar bar(games, "");
  std::function<void(int)> progress;
  if (showProgress) progress = [&bar](int done) { bar.Update(done); };
  const MatchResult r = RunMatch(blackLevel, whiteLevel, games, seed, weights, progress);
  return json ? MatchJson(r) : MatchText(r);
}
