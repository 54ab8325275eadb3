#include "play/tournament.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "ai/random.h"
#include "play/match.h"
#include "play/playthrough.h"

namespace {

// Games per unit of work a thread takes at a time: small enough to share the
// last pairs between threads, large enough to keep the locking rare.
constexpr int kBlock = 25;

// Identifies how a player plays: its level and, at level 2, its weights.
std::uint64_t PlayStyle(const TournamentPlayer& p) {
  std::uint64_t h = Mix64(0x5CA1AB1Eull + static_cast<std::uint64_t>(p.level));
  if (p.level == 2)
    for (int w : p.weights) h = Mix64(h ^ static_cast<std::uint32_t>(w));
  return h;
}

}  // namespace

TournamentResult RunTournament(std::vector<TournamentPlayer> players, int gamesPerPairing,
                               std::uint64_t seed, int threads,
                               const std::function<void(long long, long long)>& progress) {
  TournamentResult result;
  result.players = std::move(players);
  result.gamesPerPairing = gamesPerPairing;
  result.seed = seed;
  const int n = static_cast<int>(result.players.size());
  std::vector<std::uint64_t> pairSeeds;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      result.pairings.push_back({i, j});
      result.pairings.push_back({j, i});
      const std::uint64_t a = PlayStyle(result.players[i]), b = PlayStyle(result.players[j]);
      // Symmetric in the two players, so that their order does not matter.
      pairSeeds.push_back(Mix64(seed ^ Mix64(std::min(a, b) ^ Mix64(std::max(a, b)))));
    }

  const int half = gamesPerPairing / 2;
  const long long blocksPerPairing = (half + kBlock - 1) / kBlock;
  const long long units = static_cast<long long>(result.pairings.size()) * blocksPerPairing;
  const long long total = static_cast<long long>(result.pairings.size()) * half;
  std::atomic<long long> nextUnit{0};
  std::atomic<long long> played{0};
  std::mutex mutex;  // guards result.pairings and running
  std::condition_variable finished;
  int running = static_cast<int>(std::clamp<long long>(threads, 1, std::max(units, 1LL)));

  // The first failure of a unit of games (out of memory): its games are
  // lost, so the tournament fails with it once every thread has stopped.
  std::exception_ptr failure;

  // holding: whether a unit is taken and its results not yet added.
  auto play = [&](bool& holding) {
    Playthrough game(/*keepLog=*/false);
    for (long long u; (u = nextUnit.fetch_add(1)) < units;) {
      holding = true;
      const size_t index = static_cast<size_t>(u / blocksPerPairing);
      const int first = static_cast<int>(u % blocksPerPairing) * kBlock;
      const int last = std::min(half, first + kBlock);
      const Pairing& p = result.pairings[index];  // black and white are never written
      const GamePlayer black{result.players[p.black].level, result.players[p.black].weights};
      const GamePlayer white{result.players[p.white].level, result.players[p.white].weights};
      Pairing sum;
      for (int k = first; k < last; ++k) {
        PlayGame(game, black, white, GameSeed(pairSeeds[index / 2], k));
        const int b = game.State().Scores[Black], w = game.State().Scores[White];
        sum.blackDiscs += b;
        sum.whiteDiscs += w;
        ++(b > w ? sum.wins : b < w ? sum.losses : sum.draws);
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        Pairing& to = result.pairings[index];
        to.wins += sum.wins;
        to.draws += sum.draws;
        to.losses += sum.losses;
        to.blackDiscs += sum.blackDiscs;
        to.whiteDiscs += sum.whiteDiscs;
      }
      holding = false;
      played += last - first;
    }
  };
  // A thread that fails before it has taken a unit (no memory for its game)
  // leaves the units to the others.
  auto work = [&] {
    bool holding = false;
    try {
      play(holding);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (holding && !failure) failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (--running == 0) finished.notify_all();
  };

  // A thread the system can't start (no memory for its stack, too many
  // processes) leaves its share to the others; with none started the
  // calling thread plays every game itself.
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(running));
  for (int t = running; t > 0; --t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> lock(mutex);
      --running;
    }
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(100));
      if (progress && running > 0) {
        lock.unlock();
        progress(played.load(), total);
        lock.lock();
      }
    }
  }
  for (std::thread& t : pool) t.join();
  // A unit whose games were lost fails the tournament; units no thread took
  // (none could be started, or each failed before it took one) are played
  // here.
  if (failure) std::rethrow_exception(failure);
  if (nextUnit.load() < units) {
    bool holding = false;
    play(holding);
  }
  if (progress) progress(total, total);
  result.standings = LeagueTable(result);
  return result;
}
