#include "cli/players.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "ai/choose.h"
#include "ai/weights.h"
#include "cli/commands.h"
#include "cli/errors.h"

namespace {

// The file name of path without a final ".tbl" (any case), made into valid
// UTF-8 with no control characters: undecodable bytes and control
// characters become U+FFFD, so every report can show the name as it is.
std::string PlayerName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() > 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".tbl") name.resize(name.size() - 4);
  }
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; ok && k < len; ++k) {
      ok = (s[i + k] & 0xC0) == 0x80;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const unsigned kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok) ok = cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
      out += "\xEF\xBF\xBD";
    else
      out.append(name, i, len);
    i += len;
  }
  return out;
}

// Why path cannot be a player although it can be read: a pipe, socket or
// device. Such a file may give other bytes at every read, and a tournament
// must play the tables it was given. "" for anything else; reading reports
// missing, unreadable, oversized files and folders.
std::string NotRegular(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st) || fs::is_regular_file(st) || fs::is_directory(st)) return "";
  return "it is not a regular file (a pipe, socket or device), not a weight table";
}

}  // namespace

std::vector<TournamentPlayer> LoadPlayers(const std::vector<std::string>& files, bool withLevels,
                                          std::vector<std::string>& warnings) {
  std::vector<TournamentPlayer> players;
  std::string refused;
  int refusedCount = 0;
  for (const std::string& file : files) {
    TournamentPlayer p;
    p.file = file;
    p.name = PlayerName(file);
    try {
      const std::string problem = NotRegular(file);
      if (!problem.empty()) FailInput(file + ": " + problem);
      LoadWeightsStrict(file, p.weights);
    } catch (const CliError& e) {
      refused += std::string("\n  ") + e.what();
      ++refusedCount;
      continue;
    }
    players.push_back(p);
  }
  if (refusedCount > 0)
    FailInput(std::to_string(refusedCount) + (refusedCount == 1 ? " file is" : " files are") +
              " refused, nothing was played:" + refused);
  for (size_t i = 0; i < players.size(); ++i)
    for (size_t j = i + 1; j < players.size(); ++j)
      if (std::equal(players[i].weights, players[i].weights + 64, players[j].weights))
        warnings.push_back(players[i].file + " and " + players[j].file +
                           " hold the same 64 weights: they will play alike");
  if (withLevels)
    for (int level = 0; level < LevelCount; ++level) {
      TournamentPlayer p;
      p.name = kLevelNames[level];
      p.level = level;
      ResetWeights(p.weights);
      players.push_back(p);
    }
  auto label = [](const TournamentPlayer& p) {
    return p.file.empty() ? "the level " + p.name : p.file;
  };
  std::map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < players.size(); ++i) byName[players[i].name].push_back(i);
  for (const auto& [name, who] : byName) {
    if (who.size() < 2) continue;
    std::string list;
    for (size_t k = 0; k < who.size(); ++k)
      list += (k == 0 ? "" : k + 1 == who.size() ? " and " : ", ") + label(players[who[k]]);
    warnings.push_back(list + " have the same name \"" + name +
                       "\": the reports list them in the order given");
  }
  return players;
}
