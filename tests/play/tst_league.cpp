// The round robin and its league table: results that depend neither on the
// number of threads nor on the order of the players, and the table's order
// on results made up for the purpose: points, then disc difference, then the
// games among the players level on both.
#include <QTest>

#include "ai/weights.h"
#include "play/tournament.h"

namespace {

// Three players, one game with each colour per pair. games lists, for the
// pairs (0,1), (1,0), (0,2), (2,0), (1,2), (2,1) in this order, the final
// discs of black and white.
TournamentResult Made(const std::vector<std::pair<int, int>>& games) {
  TournamentResult r;
  r.players.resize(3);
  r.gamesPerPairing = 2;
  const int order[6][2] = {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
  for (int k = 0; k < 6; ++k) {
    Pairing p;
    p.black = order[k][0];
    p.white = order[k][1];
    p.blackDiscs = games[k].first;
    p.whiteDiscs = games[k].second;
    ++(p.blackDiscs > p.whiteDiscs ? p.wins : p.blackDiscs < p.whiteDiscs ? p.losses : p.draws);
    r.pairings.push_back(p);
  }
  return r;
}

}  // namespace

class TestLeague : public QObject {
  Q_OBJECT

 private slots:
  void sameResultsForAnyThreadsAndOrder();
  void order_data();
  void order();
};

namespace {

// The four levels and two tables, one of them the built-in table of level 2.
std::vector<TournamentPlayer> Players() {
  std::vector<TournamentPlayer> players(6);
  for (int level = 0; level < 4; ++level) {
    players[level].name = "level " + std::to_string(level);
    players[level].level = level;
    ResetWeights(players[level].weights);
  }
  players[4].name = "default";
  ResetWeights(players[4].weights);
  players[5].name = "columns";
  for (int s = 0; s < 64; ++s) players[5].weights[s] = (s % 8) * 10 - 30;
  return players;
}

// Each player's line and each pairing, by the players' names.
QMap<QString, QList<long long>> ByName(const TournamentResult& r) {
  QMap<QString, QList<long long>> m;
  for (const Standing& s : r.standings)
    m[QString::fromStdString(r.players[s.player].name)] = {
        s.rank, s.halfPoints, s.wins, s.draws, s.losses, s.games, s.discDifference};
  for (const Pairing& p : r.pairings)
    m[QString::fromStdString(r.players[p.black].name + " - " + r.players[p.white].name)] = {
        p.wins, p.draws, p.losses, p.blackDiscs, p.whiteDiscs};
  return m;
}

}  // namespace

// The same games on one thread or several, in either order of the players;
// progress ends with every game played. The built-in table and the level
// that plays it are one player twice: level on everything.
void TestLeague::sameResultsForAnyThreadsAndOrder() {
  long long lastDone = -1, lastTotal = -1;
  const TournamentResult one = RunTournament(Players(), 12, 99, 1, [&](long long d, long long t) {
    lastDone = d;
    lastTotal = t;
  });
  QCOMPARE(lastTotal, 15LL * 2 * 6);
  QCOMPARE(lastDone, lastTotal);
  QCOMPARE(int(one.pairings.size()), 30);
  for (const Pairing& p : one.pairings) QCOMPARE(p.wins + p.draws + p.losses, 6);
  QCOMPARE(int(one.standings.size()), 6);
  const QMap<QString, QList<long long>> expected = ByName(one);
  QCOMPARE(ByName(RunTournament(Players(), 12, 99, 3)), expected);
  std::vector<TournamentPlayer> reversed = Players();
  std::reverse(reversed.begin(), reversed.end());
  QCOMPARE(ByName(RunTournament(reversed, 12, 99, 2)), expected);
  QCOMPARE(expected["default"], expected["level 2"]);
  QVERIFY(ByName(RunTournament(Players(), 12, 100, 1)) != expected);
}

void TestLeague::order_data() {
  QTest::addColumn<QList<int>>("discs");    // black, white for each of the six games
  QTest::addColumn<QList<int>>("players");  // by line of the table
  QTest::addColumn<QList<int>>("ranks");
  // 0 and 1 both have 2 points and +40 discs; 1 beat 0 in both their games.
  QTest::newRow("head to head") << QList<int>{20, 44, 44, 20, 54, 10, 10, 54, 30, 34, 34, 30}
                                << QList<int>{1, 0, 2} << QList<int>{1, 2, 3};
  // 2 has the most points; 0 and 1 are level on points (1 each) but 1 has
  // the better disc difference.
  QTest::newRow("disc difference") << QList<int>{32, 32, 32, 32, 10, 54, 54, 10, 20, 44, 44, 20}
                                   << QList<int>{2, 1, 0} << QList<int>{1, 2, 3};
  // Every game drawn: all level on everything, a shared rank in the given order.
  QTest::newRow("all level") << QList<int>{32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}
                             << QList<int>{0, 1, 2} << QList<int>{1, 1, 1};
}

void TestLeague::order() {
  QFETCH(QList<int>, discs);
  QFETCH(QList<int>, players);
  QFETCH(QList<int>, ranks);
  std::vector<std::pair<int, int>> games;
  for (int k = 0; k < 6; ++k) games.emplace_back(discs[2 * k], discs[2 * k + 1]);
  const TournamentResult r = Made(games);
  const std::vector<Standing> table = LeagueTable(r);
  QList<int> gotPlayers, gotRanks;
  for (const Standing& s : table) {
    gotPlayers << s.player;
    gotRanks << s.rank;
    QCOMPARE(s.games, 4);
    QCOMPARE(s.halfPoints, 2 * s.wins + s.draws);
  }
  QCOMPARE(gotPlayers, players);
  QCOMPARE(gotRanks, ranks);
}

QTEST_GUILESS_MAIN(TestLeague)
#include "tst_league.moc"
