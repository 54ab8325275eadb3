/*
 * Turns the pairing results of a round robin into a ranked table. LeagueTable credits each pairing
 * to both players, sorts on points and disc difference, then settles groups that are still level
 * by the points HalfPointsAgainst finds in their games among themselves. Between looks a pairing
 * up by its position alone, so pairings must hold both colour orders of every pair in the stored
 * order.
 */
#include "play/league.h"

#include <algorithm>

double Standing::AverageDifference() const {
  return static_cast<double>(discDifference) / std::max(1, games);
}

const Pairing& TournamentResult::Between(int black, int white) const {
  // Pairs i < j are stored in order, each as (i, j) then (j, i).
  const int a = std::min(black, white), b = std::max(black, white);
  const long long n = static_cast<long long>(players.size());
  // With n = 4, players 1 and 3 have 1 * (8 - 1 - 1) / 2 + 1 = 4 pairs before them, so their games
  // are at index 8 with 1 as Black and at 9 with 3 as Black.
  const long long before = a * (2 * n - a - 1) / 2 + (b - a - 1);
  return pairings[static_cast<size_t>(2 * before + (black < white ? 0 : 1))];
}

int TournamentResult::HalfPointsAgainst(int player, int opponent) const {
  const Pairing& asBlack = Between(player, opponent);
  const Pairing& asWhite = Between(opponent, player);
  // asWhite counts from the opponent's side, so its losses are this player's wins.
  return 2 * (asBlack.wins + asWhite.losses) + asBlack.draws + asWhite.draws;
}

std::vector<Standing> LeagueTable(const TournamentResult& result) {
  const int n = static_cast<int>(result.players.size());
  std::vector<Standing> table(n);
  for (int i = 0; i < n; ++i) table[i].player = i;
  for (const Pairing& p : result.pairings) {
    Standing& b = table[p.black];
    Standing& w = table[p.white];
    b.wins += p.wins;
    b.draws += p.draws;
    b.losses += p.losses;
    w.wins += p.losses;
    w.draws += p.draws;
    w.losses += p.wins;
    b.discDifference += p.blackDiscs - p.whiteDiscs;
    w.discDifference += p.whiteDiscs - p.blackDiscs;
  }
  for (Standing& s : table) {
    s.halfPoints = 2 * s.wins + s.draws;
    s.games = s.wins + s.draws + s.losses;
  }
  auto tied = [](const Standing& a, const Standing& b) {
    return a.halfPoints == b.halfPoints && a.discDifference == b.discDifference;
  };
  std::stable_sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) {
    if (a.halfPoints != b.halfPoints) return a.halfPoints > b.halfPoints;
    return a.discDifference > b.discDifference;
  });
  // Head to head within each group level on points and disc difference.
  std::vector<int> headToHead(n, 0);
  for (int start = 0; start < n;) {
    int end = start + 1;
    while (end < n && tied(table[end], table[start])) ++end;
    for (int i = start; i < end; ++i)
      for (int j = start; j < end; ++j)
        if (i != j)
          headToHead[table[i].player] += result.HalfPointsAgainst(table[i].player, table[j].player);
    std::stable_sort(table.begin() + start, table.begin() + end,
                     [&](const Standing& a, const Standing& b) {
                       return headToHead[a.player] > headToHead[b.player];
                     });
    start = end;
  }
  // Head-to-head totals compare only inside one group, hence the tied test first; a shared rank
  // uses up places, as in 1, 2, 2, 4.
  for (int i = 0; i < n; ++i)
    table[i].rank = i > 0 && tied(table[i], table[i - 1]) &&
                            headToHead[table[i].player] == headToHead[table[i - 1].player]
                        ? table[i - 1].rank
                        : i + 1;
  return table;
}
