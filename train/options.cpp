/*
 * Turns an argument list into one checked description of a run. The arguments are first gathered
 * as pairs of name and value, the names present then choose the mode, and each name is held
 * against the modes its table row allows before its value is parsed. The named size is copied
 * before the single fit settings, which overwrite its fields. The options may be half filled when
 * the result is false, so they count only on true.
 */
#include "train/options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace train {
namespace {

// One bit for each mode, from the enumerator's position: Train is 1, HeldOut 2, Keep 4 and Refit
// 8, so --out, with Train and Refit, carries 9.
constexpr unsigned Bit(Mode m) { return 1u << int(m); }
constexpr unsigned kTrain = Bit(Mode::Train), kHeldOut = Bit(Mode::HeldOut),
                   kKeep = Bit(Mode::Keep), kRefit = Bit(Mode::Refit);

// Every option and the modes it has a use in.
struct Known {
  const char* name;
  unsigned modes;
};
// A new option needs a row here, or it is refused as unknown, and a line in ParseOptions that
// reads it, or it is accepted without effect.
constexpr Known kOptions[] = {
    {"--out", kTrain | kRefit},
    {"--heldout", kHeldOut},
    {"--count", kHeldOut},
    {"--keep", kTrain | kKeep},
    {"--games", kKeep},
    {"--refit", kRefit},
    {"--check", kTrain | kRefit},
    {"--size", kTrain | kKeep | kRefit},
    {"--seed", kTrain | kKeep},
    {"--threads", kTrain | kHeldOut | kKeep | kRefit},
    {"--rounds", kRefit},
    {"--stages", kRefit},
    {"--iterations", kTrain | kRefit},
    {"--lambda", kTrain | kRefit},
    {"--extra-depth", kTrain | kRefit},
    {"--label-depth", kTrain | kRefit},
    {"--label-empties", kTrain | kRefit},
};

const Known* Find(const std::string& name) {
  for (const Known& k : kOptions)
    if (name == k.name) return &k;
  return nullptr;
}

// Completes the message "--count has no use ...". Keep mode is described by --games, because
// --keep may also stand in a training run.
const char* Where(Mode mode) {
  switch (mode) {
    case Mode::Train:
      return "in a training run (--out without --refit)";
    case Mode::HeldOut:
      return "with --heldout";
    case Mode::Keep:
      return "with --games";
    case Mode::Refit:
      return "with --refit";
  }
  return "";
}

// The digits of value as a number, or false when there are none, anything
// else is there, or the number passes limit.
bool Digits(const std::string& value, std::uint64_t limit, std::uint64_t& n) {
  if (value.empty()) return false;
  // n is overwritten even when the result is false ("12x" leaves 12), so callers must not use it
  // then.
  n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = std::uint64_t(c - '0');
    // Tests before multiplying, so n can't overflow. With limit 255 and n 25, the digit 5 passes
    // (250 / 10 is 25) but 6 does not (249 / 10 is 24). The limit must be at least 9, or the
    // subtraction wraps.
    if (n > (limit - digit) / 10) return false;
    n = n * 10 + digit;
  }
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  std::map<std::string, std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (!Find(name)) {
      error = name.starts_with("-") ? "unknown option " + name : "unexpected argument " + name;
      return false;
    }
    // Two dashes mark the next option, so the value is missing. One dash passes, so that "--rounds
    // -3" gets the message about its range.
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
      error = name + " needs a value";
      return false;
    }
    // emplace keeps the first value and reports a repeat in second; ++i steps over the value just
    // taken.
    if (!given.emplace(name, args[++i]).second) {
      error = name + " is given twice";
      return false;
    }
  }
  const auto has = [&](const char* name) { return given.count(name) > 0; };
  const auto get = [&](const char* name) {
    const auto at = given.find(name);
    return at == given.end() ? std::string() : at->second;
  };
  // The order matters: --refit comes with --out, so it must be tested before --out alone means
  // training.
  if (has("--heldout"))
    options.mode = Mode::HeldOut;
  else if (has("--games"))
    options.mode = Mode::Keep;
  else if (has("--refit"))
    options.mode = Mode::Refit;
  else if (has("--out"))
    options.mode = Mode::Train;
  else if (has("--keep")) {
    error = "--keep needs --out FILE (a training run) or --games N (positions only)";
    return false;
  } else {
    error = "nothing to do: give --out, --heldout, --keep with --games, or --refit with --out";
    return false;
  }
  // Find can't return null here, since the first loop let only known names in.
  for (const auto& [name, value] : given)
    if (!(Find(name)->modes & Bit(options.mode))) {
      error = name + " has no use " + Where(options.mode);
      return false;
    }
  if (options.mode == Mode::Refit && !has("--out")) {
    error = "--refit needs --out FILE";
    return false;
  }
  if (options.mode == Mode::Keep && !has("--keep")) {
    error = "--games needs --keep FILE";
    return false;
  }

  const auto text = [&](const char* name) { return std::string(name) + " " + get(name); };
  // Reads a whole number from low to high into n, when the option is given.
  const auto whole = [&](const char* name, int low, int high, int& n) {
    // An option not given is no error and leaves n as it was: a default, or the named size's own
    // value.
    if (!has(name)) return true;
    const std::string value = get(name);
    const bool negative = value.starts_with("-");
    std::uint64_t magnitude = 0;
    // The limit, 2147483648, fits a long long with either sign, so the value is compared with the
    // bounds before it is narrowed to int.
    if (Digits(value.substr(negative ? 1 : 0), 1u << 31, magnitude)) {
      const long long v = negative ? -(long long)(magnitude) : (long long)(magnitude);
      if (v >= low && v <= high) {
        n = int(v);
        return true;
      }
    }
    error = text(name) + ": expected a whole number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return false;
  };

  const Size* named = SizeNamed(has("--size") ? get("--size") : "default");
  if (!named) {
    error = text("--size") + ": expected tiny, default or large";
    return false;
  }
  // Must come before the fit settings: "--size tiny --iterations 50" keeps tiny's 150 games and
  // replaces its 20 iterations.
  options.size = *named;
  if (has("--seed") && !Digits(get("--seed"), UINT64_MAX, options.seed)) {
    error = text("--seed") + ": expected a whole number from 0 to " + std::to_string(UINT64_MAX);
    return false;
  }
  if (has("--lambda")) {
    const std::string value = get("--lambda");
    char* end = nullptr;
    const double lambda = std::strtod(value.c_str(), &end);
    // strtod would pass over leading spaces and read "inf" and "nan".
    if (value.empty() || std::isspace(static_cast<unsigned char>(value[0])) || *end != '\0' ||
        !std::isfinite(lambda) || lambda < 0 || lambda > kMaxLambda) {
      error = text("--lambda") + ": expected a number from 0 to " + std::to_string(int(kMaxLambda));
      return false;
    }
    options.size.lambda = lambda;
  }
  options.out = get("--out");
  options.heldOut = get("--heldout");
  options.keep = get("--keep");
  options.refit = get("--refit");
  options.check = get("--check");
  // The chain stops at the first bad value, so error holds the message for that one.
  return whole("--threads", 1, kMaxThreads, options.threads) &&
         whole("--count", 1, kMaxCount, options.count) &&
         whole("--games", 1, kMaxGames, options.games) &&
         whole("--rounds", 1, kMaxRounds, options.rounds) &&
         whole("--stages", 1, evaluation::kStageCount, options.stages) &&
         whole("--iterations", 1, kMaxIterations, options.size.iterations) &&
         whole("--extra-depth", 0, kMaxExtraDepth, options.size.extraDepth) &&
         whole("--label-depth", 0, kMaxLabelDepth, options.size.labelDepth) &&
         whole("--label-empties", 0, 60, options.size.labelEmpties);
}

}  // namespace train
