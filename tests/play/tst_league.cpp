// The order of the league table on results made up for the purpose: points,
// then disc difference, then the games among the players level on both.
#include <QtTest/QtTest>

#include "play/league.h"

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
  void order_data();
  void order();
};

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
