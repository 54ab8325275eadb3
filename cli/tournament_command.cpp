#include "tournament_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "errors.h"
#include "game/files.h"
#include "league_report.h"
#include "play/tournament.h"
#include "players.h"
#include "progress.h"

namespace {

// Refuses an output path that can't take a file, names something other than a
// regular file, or names one of the input tables (writing there would destroy
// a pupil's work).
void CheckOutputPath(const std::string& what, const std::string& path,
                     const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) FailInput(what + " file name is empty");
  const fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) FailInput(path + ": is a directory; " + what + " needs a file name");
  // Writing renames a new file over the old one, which would replace a
  // device or pipe of that name with a plain file.
  if (fs::exists(st) && !fs::is_regular_file(st))
    FailInput(path + ": is not a regular file (a pipe, socket or device); " + what +
              " is written to a file");
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec))
    FailInput(path + ": the folder " + parent.string() + " does not exist");
  for (const std::string& in : inputs)
    if (fs::equivalent(path, in, ec))
      FailInput(path + ": is the weight table " + in + "; the " + what +
                " file would overwrite it");
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  const FileFailure failure = WriteFileSafely(path, bytes);
  if (failure)
    FailInput(path + ": cannot write the file: " +
              (failure.error != 0 ? std::strerror(failure.error) : "it could not be written"));
}

}  // namespace

std::string TournamentCommand(const TournamentOptions& o) {
  const size_t count = o.files.size() + (o.withLevels ? 4 : 0);
  if (count < 2)
    FailUsage("a tournament needs at least two players: two or more FILE.tbl, or --with-levels");
  if (count > kMaxTournamentPlayers)
    FailInput(std::to_string(count) + " players are too many for one tournament (at most " +
              std::to_string(kMaxTournamentPlayers) + ")");
  if (o.gamesPerPairing % 2 != 0)
    FailInput("number of games " + std::to_string(o.gamesPerPairing) +
              " is odd: each pairing plays half its games with each colour");
  std::vector<std::string> warnings;
  std::vector<TournamentPlayer> players = LoadPlayers(o.files, o.withLevels, warnings);
  if (!o.csvPath.empty()) CheckOutputPath("the CSV", o.csvPath, o.files);
  if (!o.htmlPath.empty()) CheckOutputPath("the HTML", o.htmlPath, o.files);
  if (!o.csvPath.empty() && o.csvPath == o.htmlPath)
    FailInput("--csv and --html name the same file " + o.csvPath);
  for (const std::string& w : warnings)
    std::fprintf(stderr, "ranvel-cli tournament: warning: %s\n", w.c_str());

  std::unique_ptr<ProgressBar> bar;
  std::function<void(long long, long long)> progress;
  if (o.showProgress)
    progress = [&bar](long long done, long long total) {
      if (!bar) bar = std::make_unique<ProgressBar>(total, "games");
      bar->Update(done);
    };
  const TournamentResult r =
      RunTournament(std::move(players), o.gamesPerPairing, o.seed, o.threads, progress);
  if (!o.csvPath.empty()) WriteOutput(o.csvPath, LeagueCsv(r));
  if (!o.htmlPath.empty()) WriteOutput(o.htmlPath, LeagueHtml(r));
  return o.json ? LeagueJson(r) : LeagueText(r);
}
