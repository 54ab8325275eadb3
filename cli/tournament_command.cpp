#include "cli/tournament_command.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "cli/errors.h"
#include "cli/league_report.h"
#include "cli/outfile.h"
#include "cli/players.h"
#include "cli/progress.h"
#include "play/tournament.h"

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
  std::vector<InputFile> inputs;
  for (const std::string& file : o.files) inputs.push_back({"the weight table " + file, file});
  if (!o.csvPath.empty()) CheckOutputPath("--csv", o.csvPath, inputs);
  if (!o.htmlPath.empty()) CheckOutputPath("--html", o.htmlPath, inputs);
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
  // Both files or neither: a page that can't be written leaves the old CSV.
  std::vector<std::pair<std::string, std::string>> files;
  if (!o.csvPath.empty()) files.emplace_back(o.csvPath, LeagueCsv(r));
  if (!o.htmlPath.empty()) files.emplace_back(o.htmlPath, LeagueHtml(r));
  WriteFilesOrFail(files);
  return o.json ? LeagueJson(r) : LeagueText(r);
}
