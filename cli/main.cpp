// ranvel-cli: the teachers' companion to the game. Replays and shows a game,
// compares the four levels' judgement of a position, converts between game
// logs and transcripts, and lets the levels play each other.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ai/choose.h"
#include "ai/weights.h"
#include "cli/commands.h"
#include "cli/errors.h"
#include "cli/numbers.h"
#include "cli/outfile.h"
#include "cli/review.h"
#include "cli/showsvg.h"
#include "cli/solve.h"
#include "cli/tournament_command.h"
#include "review/review.h"

namespace {

const char* const kToolUsage =
    "usage: ranvel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  perft DEPTH             count the move sequences of DEPTH plies from the start\n"
    "  show GAME               the board, counts, side to move and log of a game\n"
    "  solve GAME              the exact result of every move in an endgame\n"
    "  review GAME -o FILE     an HTML report of a whole game, move by move\n"
    "  values GAME             how each level judges the position after GAME\n"
    "  convert GAME --to FMT   write GAME as a transcript or as a .log file\n"
    "  match --black L --white L   let two levels play each other\n"
    "  tournament FILE.tbl...  a round robin among weight tables\n"
    "\n"
    "GAME is a game log (.log) as the game saves it, or a transcript in standard\n"
    "notation: squares as a column letter a-h and a row digit 1-8 (a1 top left),\n"
    "concatenated, Black first, either case, passes left out (\"pa\" is accepted as\n"
    "a pass of a side that has no legal move). An argument that ends in \".log\",\n"
    "contains \"/\" or names an existing file is read as a .log file; anything else\n"
    "is a transcript (write ./NAME to read a file whose name looks like one). An\n"
    "empty transcript \"\" is the opening position.\n"
    "\n"
    "Levels: 0 初心者, 1 一級, 2 初段, 3 名人 (the number or the name).\n"
    "Exit status: 0 success; 1 bad input: a file that can't be read or written, a\n"
    "game, table or position that is not one, an illegal move, or a number the\n"
    "option does not take (out of its range, an odd number of games); 2 a wrong\n"
    "command line: an unknown command or option, a missing argument, or a value\n"
    "that is neither a number nor one of the option's words (the usage follows);\n"
    "3 a broken installation: the trained evaluation (evaluation.bin), which solve\n"
    "--depth and review need, is missing or damaged (reinstall the program).\n"
    "The message names the file, move or value. Nothing is written to standard\n"
    "output on failure.\n"
    "\n"
    "ranvel-cli COMMAND --help shows the help of one command.\n";

// CommandInfo::positionals of a command that takes any number of arguments.
constexpr size_t kAnyNumber = static_cast<size_t>(-1);

struct CommandInfo {
  const char* usage;
  const char* help;
  std::set<std::string> valueOptions;  // options followed by a value
  std::set<std::string> flagOptions;
  size_t positionals;
};

const std::map<std::string, CommandInfo>& Commands() {
  static const std::map<std::string, CommandInfo> commands = {
      {"perft",
       {"usage: ranvel-cli perft DEPTH\n",
        "Prints the number of move sequences of DEPTH plies (0-11) from the opening\n"
        "position, Black to move. A pass is a ply; a finished game is one leaf.\n"
        "Used to check the move rules: perft 9 is 3005288. Each ply more takes about\n"
        "eight times as long; depth 11 takes a minute or two.\n",
        {},
        {},
        1}},
      {"show",
       {"usage: ranvel-cli show GAME [--svg FILE]\n",
        "Prints the board after GAME (● black, ○ white, · empty; letters A-H along\n"
        "the top, numbers 1-8 down the side, as on the game's board), the disc\n"
        "counts, the side to move or the result, the game as a transcript, and the\n"
        "log lines as the game window's list shows them (\"1 : ● 3 の D\", \"パス\").\n"
        "A side without a legal move passes automatically.\n"
        "  --svg FILE          also write the board alone as an SVG picture to FILE\n",
        {"--svg"},
        {},
        1}},
      {"solve",
       {"usage: ranvel-cli solve GAME|--position \"BOARD SIDE\" [--max-empties N] [--best]\n"
        "                        [--depth N] [--json]\n",
        "Solves the position after GAME (or the one given) exactly: for every legal\n"
        "move, the number of discs the side to move ends ahead (+) or behind (-) when\n"
        "both sides play perfectly from there, empty squares of a game that ends\n"
        "early going to the winner. The best moves are marked with *. A finished game\n"
        "is answered with its result whatever its empty squares.\n"
        "  --position \"BOARD SIDE\"  64 characters for a1..h8 row by row (X or *\n"
        "                      black, O white, - or . empty), a space, and the side\n"
        "                      to move: X or O (or B or W)\n"
        "  --max-empties N     refuse exact solutions of positions with more than N\n"
        "                      empty squares (default 24; each more square can double\n"
        "                      the time), also those of --depth\n"
        "  --best              the best move and its result only (faster: the other\n"
        "                      moves are not valued)\n"
        "  --depth N           estimates instead, by a search N moves deep (1-14) with\n"
        "                      the trained evaluation, for any number of empty squares\n"
        "                      (14 takes seconds to a minute; each move more several\n"
        "                      times as long). A depth of at least the empty squares\n"
        "                      (up to 60) reaches the end of the game: the position is\n"
        "                      solved exactly, within --max-empties, and said to be\n"
        "                      exact; a deeper estimate is refused\n"
        "  --json              {\"to_move\": \"black\", \"empties\": 20, \"moves\": {\"a2\":\n"
        "                      38, ...}, \"best\": [\"a2\"], \"score\": 38, \"nodes\": N,\n"
        "                      \"seconds\": S}; to_move is null when the game is over\n"
        "                      (score is then black's final disc difference); with\n"
        "                      --best, moves holds the best moves only; with --depth,\n"
        "                      \"exact\": false (true when the depth reaches the end of\n"
        "                      the game: an exact solution) and \"depth\": N follow\n"
        "                      score, and estimates are in whole discs\n"
        "A progress line is drawn on standard error (when it is a terminal) once a\n"
        "solution takes more than a second.\n",
        {"--position", "--max-empties", "--depth"},
        {"--json", "--best"},
        1}},
      {"review",
       {"usage: ranvel-cli review GAME -o REPORT.html|--json [--exact N] [--depth N]\n"
        "                         [--weights FILE.tbl] [--human black|white]\n"
        "                         [--level LEVEL]\n",
        "Writes a self-contained HTML report of the game for the pupil who played it\n"
        "(in Japanese; no scripts, nothing loaded from the network; prints on A4). It\n"
        "opens with the pupil's colour, the computer's level and the pupil's three\n"
        "moves that gave away the most discs, each with the best move instead. Then\n"
        "for every turn the board with the placed disc marked, the move, and what\n"
        "each of the four levels would have chosen there with its values. From the\n"
        "first position with at most N empty squares (--exact N, default 20, at most\n"
        "24) the exact result before and after each move, each move that gave away\n"
        "discs marked (\"この手で 6 石損: 最善は c7\") with the best move ringed on the\n"
        "board; only these moves can count among the pupil's worst. Before that, each\n"
        "turn is judged by an estimate: a search 8 moves deep (--depth N, 1-12) with\n"
        "the trained evaluation, which values the best move and the one played. A\n"
        "position with at most as many empty squares as the depth is judged exactly\n"
        "instead, since the search would reach the end of the game. Charts show the\n"
        "result over the whole game (estimated, dashed, then exact) and both sides'\n"
        "number of legal moves.\n"
        "A progress bar is drawn on standard error when it is a terminal.\n"
        "  -o FILE             the report to write (not the game file itself)\n"
        "  --depth N           the estimating search's depth in moves (default 8, at\n"
        "                      most 12: every turn is searched, a whole game at 12\n"
        "                      takes a minute or two and each move more several times\n"
        "                      as long; a deeper one is refused)\n"
        "  --json              print the judgement of every turn instead of writing a\n"
        "                      report: {\"human\": \"black\", \"level\": 2, \"level_name\":\n"
        "                      \"初段\", \"worst\": [47, 53], \"turns\": [{\"turn\": 1,\n"
        "                      \"colour\": \"black\", \"move\": \"f5\", \"exact\": false,\n"
        "                      \"score\": 0, \"best\": [\"f5\"], \"best_score\": 0, \"loss\":\n"
        "                      0}, ...]}; human is the pupil's colour and level and\n"
        "                      level_name the computer's, as the report names them\n"
        "                      (null when not recorded); worst the turns of the\n"
        "                      pupil's costliest moves, as the report opens with them;\n"
        "                      turn counts passes; colour is black or white; move is\n"
        "                      a square or \"pass\"; score is the final disc difference\n"
        "                      (the mover's discs minus the opponent's) after the\n"
        "                      move, best_score the same after the best move, best\n"
        "                      the best moves (empty for a pass; an estimate names the\n"
        "                      one it found, and the move played when it is as good),\n"
        "                      and loss = best_score - score >= 0; exact is false for\n"
        "                      the estimated turns\n"
        "  --weights FILE.tbl  the weight table of 初段 (64 integers; default built-in)\n"
        "  --human COLOUR      the pupil's colour (default: the user's colour saved in\n"
        "                      a .log file; black for a transcript)\n"
        "  --level LEVEL       the level the pupil played against, as the report names\n"
        "                      it (a log does not store it; without --level the page\n"
        "                      says it is not recorded: 記録なし)\n",
        {"-o", "--exact", "--depth", "--weights", "--human", "--level"},
        {"--json"},
        1}},
      {"values",
       {"usage: ranvel-cli values GAME [--level 0..3|all] [--weights FILE.tbl] [--json]\n",
        "For the position after GAME and the side to move, shows for each level the\n"
        "value the game displays on every legal square with hints on, and marks with\n"
        "* the squares the level would choose among (it picks one of them at random).\n"
        "  --level N|all       one level (number or name) or all four (the default)\n"
        "  --weights FILE.tbl  the weight table of 初段 (64 integers; default built-in)\n"
        "  --json              one JSON object: {\"to_move\": \"black\"|\"white\"|null,\n"
        "                      \"levels\": [{\"level\": N, \"name\": ..., \"values\":\n"
        "                      {\"d3\": 1, ...}, \"choices\": [\"d3\", ...]}, ...]}\n"
        "to_move is null when the game is over.\n",
        {"--level", "--weights"},
        {"--json"},
        1}},
      {"convert",
       {"usage: ranvel-cli convert GAME --to transcript|log [--human black|white]\n",
        "Writes GAME in the other format to standard output.\n"
        "  --to transcript     the moves in lower case, passes left out\n"
        "  --to log            a .log file that the game loads (CR LF line ends)\n"
        "  --human COLOUR      the user's colour in the log. The game saves a log on\n"
        "                      the user's turn, so its last turn is the computer's:\n"
        "                      by default the user is the side that did not make the\n"
        "                      last turn (black for an empty game). If the computer\n"
        "                      has no legal move after the user's last move, its pass\n"
        "                      is added; a game that is over (full board, a side with\n"
        "                      no discs) is written as it stands; otherwise a colour\n"
        "                      that made the last turn is refused.\n"
        "A log in which the computer passed while it had a move, or in which White\n"
        "moved first (a take-back of the computer's opening move), has no transcript.\n",
        {"--to", "--human"},
        {},
        1}},
      {"match",
       {"usage: ranvel-cli match --black LEVEL --white LEVEL [--games N] [--seed S]\n"
        "                        [--weights FILE.tbl] [--json]\n",
        "Lets two levels play each other N games (default 10, at most 1000000) with\n"
        "no animation or sound, and prints the wins, draws and losses of each side and\n"
        "its average number of discs at the end. Black moves first in every game.\n"
        "Ties between equal moves are broken by a generator seeded from S (0 to\n"
        "18446744073709551615); each game gets its own seed derived from S, and the\n"
        "same S gives the same results. Without --seed one is taken from the clock\n"
        "and printed. A progress bar is drawn on standard error when it is a terminal.\n"
        "  --weights FILE.tbl  the weight table of 初段 (64 integers; default built-in)\n"
        "  --json              {\"games\": N, \"seed\": S, \"black\": {\"level\": N,\n"
        "                      \"name\": ..., \"wins\": .., \"draws\": .., \"losses\": ..,\n"
        "                      \"average_discs\": ..}, \"white\": {...}}\n",
        {"--black", "--white", "--games", "--seed", "--weights"},
        {"--json"},
        0}},
      {"tournament",
       {"usage: ranvel-cli tournament FILE.tbl... [--with-levels] [--games N] [--seed S]\n"
        "                             [--threads K] [--json] [--csv FILE] [--html FILE]\n",
        "A round robin among weight tables, each playing as 初段 with its own weights\n"
        "and named after its file without \".tbl\". Every pair meets in N games (even,\n"
        "default 100, at most 1000000), half with each colour. Each game's seed is\n"
        "derived from S and the two players' weights, so the same files and S give the\n"
        "same results on any machine, in any order and with any number of threads.\n"
        "Without --seed one is taken from the clock and printed. Every file must hold\n"
        "64 integers; a file that does not, or that is not a regular file, is refused\n"
        "before any game is played. Files with the same name or the same weights are\n"
        "reported on standard error and play all the same.\n"
        "Prints the league table: points (win 1, draw 1/2), wins, draws, losses and the\n"
        "average disc difference, ranked by points, then disc difference, then the\n"
        "games among the players level on both. A progress bar is drawn on standard\n"
        "error when it is a terminal.\n"
        "  --with-levels       the four levels play too, as reference players\n"
        "  --threads K         games on K threads (default: the number of cores)\n"
        "  --json              {\"games_per_pairing\": N, \"seed\": S, \"standings\":\n"
        "                      [{\"rank\", \"name\", \"points\", \"wins\", \"draws\",\n"
        "                      \"losses\", \"disc_difference\"}, ...], \"pairings\":\n"
        "                      [{\"black\", \"white\", \"wins\", \"draws\", \"losses\"}, ...]}\n"
        "                      (a pairing's results are black's)\n"
        "  --csv FILE          the table for a spreadsheet, with the points against each\n"
        "                      opponent (UTF-8)\n"
        "  --html FILE         a page in Japanese for the pupils with the table, the\n"
        "                      cross table of every pairing and each player's weights\n"
        "                      as a heat map; it loads nothing from anywhere\n",
        {"--games", "--seed", "--threads", "--csv", "--html"},
        {"--json", "--with-levels"},
        kAnyNumber}},
  };
  return commands;
}

struct Parsed {
  std::vector<std::string> positionals;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  bool help = false;
};

Parsed ParseArguments(const CommandInfo& info, int argc, char** argv) {
  Parsed p;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      p.help = true;
      continue;
    }
    // "-1" is a (negative) number, not an option.
    const bool negativeNumber =
        arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1]));
    if (arg.size() > 1 && arg[0] == '-' && !negativeNumber) {
      std::string value;
      bool hasValue = false;
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasValue = true;
      }
      if (info.flagOptions.count(arg)) {
        if (hasValue) FailUsage("option " + arg + " takes no value");
        p.flags.insert(arg);
      } else if (info.valueOptions.count(arg)) {
        if (!hasValue) {
          if (i + 1 >= argc) FailUsage("option " + arg + " needs a value");
          value = argv[++i];
        }
        if (p.values.count(arg)) FailUsage("option " + arg + " is given twice");
        p.values[arg] = value;
      } else {
        FailUsage("unknown option " + arg);
      }
      continue;
    }
    p.positionals.push_back(arg);
  }
  if (p.help || info.positionals == kAnyNumber) return p;
  if (p.positionals.size() < info.positionals && !p.values.count("--position"))
    FailUsage(info.positionals == 1 && std::string(argv[1]) == "perft" ? "DEPTH is missing"
                                                                       : "GAME is missing");
  if (p.positionals.size() > info.positionals)
    FailUsage("unexpected argument \"" + p.positionals[info.positionals] + "\"");
  return p;
}

// A number of the command line: not a number is a usage error, a number out
// of range is bad input.
long long NumberIn(const std::string& what, const std::string& s, long long lo, long long hi) {
  long long v = 0;
  const NumberStatus status = ParseInteger(s, v);
  if (status == NumberStatus::NotNumber) FailUsage(what + " \"" + s + "\" is not a number");
  if (status == NumberStatus::OutOfRange || v < lo || v > hi)
    FailInput(what + " " + s + " is out of range (" + std::to_string(lo) + " to " +
              std::to_string(hi) + ")");
  return v;
}

// A level by number 0..3 or by name; allowAll: "all" gives -1.
int LevelOf(const std::string& what, const std::string& s, bool allowAll) {
  if (allowAll && s == "all") return -1;
  for (int level = 0; level < LevelCount; ++level)
    if (s == kLevelNames[level]) return level;
  long long v = 0;
  if (ParseInteger(s, v) == NumberStatus::NotNumber) {
    std::string choices = "0-" + std::to_string(LevelCount - 1);
    for (const char* name : kLevelNames) choices += std::string(", ") + name;
    FailUsage(what + " \"" + s + "\" is not a level: " + choices + (allowAll ? " or all" : ""));
  }
  return static_cast<int>(NumberIn(what, s, 0, LevelCount - 1));
}

// The colour of --human: black or white.
int HumanOf(const std::string& s) {
  if (s == "black") return Black;
  if (s == "white") return White;
  FailUsage("--human \"" + s + "\" is not black or white");
}

std::uint64_t SeedOf(const std::string& s) {
  std::uint64_t v = 0;
  const NumberStatus status = ParseInteger(s, v);
  if (status == NumberStatus::NotNumber) FailUsage("seed \"" + s + "\" is not a number");
  if (status == NumberStatus::OutOfRange)
    FailInput("seed " + s + " is out of range (0 to 18446744073709551615)");
  return v;
}

// A seed for a run without --seed; the command prints it.
std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The weight table of --weights, read only once every other argument has
// been checked, so that a usage error is reported as one.
void WeightsOf(const Parsed& p, int weights[64]) {
  ResetWeights(weights);
  if (p.values.count("--weights")) LoadWeightsStrict(p.values.at("--weights"), weights);
}

std::string Run(const std::string& name, const Parsed& p) {
  int weights[64];
  const bool json = p.flags.count("--json") > 0;
  if (name == "perft")
    return PerftCommand(static_cast<int>(NumberIn("DEPTH", p.positionals[0], 0, kMaxPerftDepth)));
  if (name == "show") {
    if (p.values.count("--svg")) WriteBoardSvg(p.positionals[0], p.values.at("--svg"));
    return ShowCommand(p.positionals[0]);
  }
  if (name == "solve") {
    const bool position = p.values.count("--position") > 0;
    if (position && !p.positionals.empty()) FailUsage("give either GAME or --position, not both");
    SolveRequest q;
    q.gameArg = position ? "" : p.positionals[0];
    q.positionText = position ? p.values.at("--position") : "";
    q.position = position;
    if (p.values.count("--max-empties"))
      q.maxEmpties =
          static_cast<int>(NumberIn("--max-empties", p.values.at("--max-empties"), 0, 60));
    if (p.values.count("--depth"))
      q.depth = static_cast<int>(NumberIn("--depth", p.values.at("--depth"), 1, 60));
    q.bestOnly = p.flags.count("--best") > 0;
    q.json = json;
    q.showProgress = isatty(STDERR_FILENO) == 1;
    return SolveCommand(q);
  }
  if (name == "review") {
    if (!p.values.count("-o") && !json) FailUsage("-o REPORT.html is missing");
    if (p.values.count("-o") && json) FailUsage("give either -o REPORT.html or --json, not both");
    const int exact = p.values.count("--exact")
                          ? static_cast<int>(NumberIn("--exact", p.values.at("--exact"), 0, 24))
                          : 20;
    const int depth = p.values.count("--depth")
                          ? static_cast<int>(NumberIn("--depth", p.values.at("--depth"), 1, 60))
                          : ReviewOptions::kReviewEstimateDepth;
    if (depth > kMaxReviewDepth)
      FailInput("--depth " + std::to_string(depth) + " is deeper than a review can search in " +
                "reasonable time (at most " + std::to_string(kMaxReviewDepth) +
                " moves: every turn is searched, and each move more takes several times as " +
                "long); judge more of the endgame exactly with --exact N instead");
    std::vector<InputFile> inputs;
    if (IsFileArgument(p.positionals[0]))
      inputs.push_back({"the game file itself", p.positionals[0]});
    if (p.values.count("--weights"))
      inputs.push_back({"the weight table " + p.values.at("--weights"), p.values.at("--weights")});
    const int human = p.values.count("--human") ? HumanOf(p.values.at("--human")) : 0;
    const int level =
        p.values.count("--level") ? LevelOf("level", p.values.at("--level"), false) : -1;
    if (!json) CheckOutputPath("-o", p.values.at("-o"), inputs);
    WeightsOf(p, weights);
    return ReviewCommand(p.positionals[0], json ? "" : p.values.at("-o"), exact, depth, weights,
                         human, level, isatty(STDERR_FILENO) == 1, json);
  }
  if (name == "values") {
    const int level =
        p.values.count("--level") ? LevelOf("level", p.values.at("--level"), true) : -1;
    WeightsOf(p, weights);
    return ValuesCommand(p.positionals[0], level, weights, json);
  }
  if (name == "convert") {
    if (!p.values.count("--to")) FailUsage("--to transcript|log is missing");
    const std::string& to = p.values.at("--to");
    if (to != "transcript" && to != "log")
      FailUsage("--to \"" + to + "\" is not transcript or log");
    int human = 0;
    if (p.values.count("--human")) {
      human = HumanOf(p.values.at("--human"));
      if (to != "log") FailUsage("--human applies to --to log only");
    }
    return ConvertCommand(p.positionals[0], to == "log", human);
  }
  if (name == "tournament") {
    TournamentOptions o;
    o.files = p.positionals;
    o.withLevels = p.flags.count("--with-levels") > 0;
    if (p.values.count("--games"))
      o.gamesPerPairing =
          static_cast<int>(NumberIn("number of games", p.values.at("--games"), 2, 1000000));
    o.seed = p.values.count("--seed") ? SeedOf(p.values.at("--seed")) : ClockSeed();
    o.threads =
        p.values.count("--threads")
            ? static_cast<int>(NumberIn("number of threads", p.values.at("--threads"), 1, 256))
            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.json = json;
    if (p.values.count("--csv")) o.csvPath = p.values.at("--csv");
    if (p.values.count("--html")) o.htmlPath = p.values.at("--html");
    o.showProgress = isatty(STDERR_FILENO) == 1;
    return TournamentCommand(o);
  }
  // match
  if (!p.values.count("--black")) FailUsage("--black LEVEL is missing");
  if (!p.values.count("--white")) FailUsage("--white LEVEL is missing");
  const int black = LevelOf("black level", p.values.at("--black"), false);
  const int white = LevelOf("white level", p.values.at("--white"), false);
  const int games =
      p.values.count("--games")
          ? static_cast<int>(NumberIn("number of games", p.values.at("--games"), 1, 1000000))
          : 10;
  const std::uint64_t seed = p.values.count("--seed") ? SeedOf(p.values.at("--seed")) : ClockSeed();
  WeightsOf(p, weights);
  return MatchCommand(black, white, games, seed, weights, json, isatty(STDERR_FILENO) == 1);
}

bool WriteAll(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Output past the file-size limit fails with a message (EFBIG) instead of
  // killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs(kToolUsage, stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    return WriteAll(kToolUsage) ? 0 : kExitBadInput;
  }
  const auto it = Commands().find(name);
  if (it == Commands().end()) {
    std::fprintf(stderr, "ranvel-cli: unknown command \"%s\"\n\n%s", name.c_str(), kToolUsage);
    return kExitUsage;
  }
  const CommandInfo& info = it->second;
  std::string out;
  try {
    const Parsed p = ParseArguments(info, argc, argv);
    if (p.help) return WriteAll(std::string(info.usage) + "\n" + info.help) ? 0 : kExitBadInput;
    out = Run(name, p);
  } catch (const CliError& e) {
    std::fprintf(stderr, "ranvel-cli %s: %s\n", name.c_str(), e.what());
    if (e.status() == kExitUsage)
      std::fprintf(stderr, "%s(ranvel-cli %s --help for more)\n", info.usage, name.c_str());
    return e.status();
  } catch (const std::exception& e) {
    // Anything else (memory) is bad input too: a message, never a crash.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    std::fprintf(stderr, "ranvel-cli %s: %s\n", name.c_str(), memory ? "out of memory" : e.what());
    return kExitBadInput;
  }
  if (!WriteAll(out)) {
    std::fprintf(stderr, "ranvel-cli %s: cannot write to standard output\n", name.c_str());
    return kExitBadInput;
  }
  return 0;
}
