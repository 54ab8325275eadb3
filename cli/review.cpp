#include "cli/review.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/boardsvg.h"
#include "cli/commands.h"
#include "cli/evaluation.h"
#include "cli/jsontext.h"
#include "cli/markup.h"
#include "cli/outfile.h"
#include "cli/progress.h"
#include "cli/solve.h"
#include "play/notation.h"
#include "review/review.h"

namespace {

const char* ColourJa(int colour) { return colour == Black ? "● 黒" : "○ 白"; }

std::string Squares(std::uint64_t set) {
  std::string out;
  for (int s = 0; s < 64; ++s)
    if ((set >> s) & 1) out += (out.empty() ? "" : "、") + SquareName(s);
  return out;
}

struct Series {
  std::vector<double> y;
  std::string colour, dash, label;
  size_t start = 0;  // the x index of y[0]
};

// A line chart of series over the x values x0, x0 + 1, ...; y from lo to hi
// with grid lines at the given values. Plain inline SVG.
std::string LineChart(const std::vector<Series>& series, int x0, double lo, double hi,
                      const std::vector<double>& grid, const std::string& title) {
  const int w = 640, h = 200, left = 40, right = 10, top = 24, bottom = 24;
  size_t points = 0;
  for (const Series& s : series) points = std::max(points, s.start + s.y.size());
  const double xs = points > 1 ? double(w - left - right) / (points - 1) : 0;
  auto X = [&](size_t i) { return left + i * xs; };
  auto Y = [&](double v) { return top + (hi - v) / (hi - lo) * (h - top - bottom); };
  auto num = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return std::string(buf);
  };
  std::string svg = "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                    "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" class=\"chart\" role=\"img\"><title>" + EscapeMarkup(title) + "</title>";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#ffffff\"/>";
  for (double g : grid) {
    svg += "<line x1=\"" + num(left) + "\" y1=\"" + num(Y(g)) + "\" x2=\"" + num(w - right) +
           "\" y2=\"" + num(Y(g)) + "\" stroke=\"" + (g == 0 ? "#606060" : "#c0c0c0") + "\"/>";
    svg += "<text x=\"" + num(left - 4) + "\" y=\"" + num(Y(g) + 4) +
           "\" font-size=\"11\" font-family=\"sans-serif\" text-anchor=\"end\">" +
           (g > 0 && lo < 0 ? "+" : "") + std::to_string(int(g)) + "</text>";
  }
  // Turn numbers along the bottom, every tenth (or every turn when few).
  const size_t every = points > 20 ? 10 : points > 8 ? 2 : 1;
  for (size_t i = 0; i < points; ++i) {
    if ((x0 + i) % every != 0 && i != 0) continue;
    svg += "<text x=\"" + num(X(i)) + "\" y=\"" + std::to_string(h - 6) +
           "\" font-size=\"11\" font-family=\"sans-serif\" text-anchor=\"middle\">" +
           std::to_string(x0 + i) + "</text>";
  }
  double legendX = left + 8;
  for (const Series& s : series) {
    std::string path;
    for (size_t i = 0; i < s.y.size(); ++i)
      path += (i ? " " : "") + num(X(s.start + i)) + "," + num(Y(s.y[i]));
    svg += "<polyline points=\"" + path + "\" fill=\"none\" stroke=\"" + s.colour +
           "\" stroke-width=\"2\"" +
           (s.dash.empty() ? "" : " stroke-dasharray=\"" + s.dash + "\"") + "/>";
    for (size_t i = 0; i < s.y.size() && s.y.size() <= 30; ++i)
      svg += "<circle cx=\"" + num(X(s.start + i)) + "\" cy=\"" + num(Y(s.y[i])) +
             "\" r=\"2.5\" fill=\"" + s.colour + "\"/>";
    svg += "<line x1=\"" + num(legendX) + "\" y1=\"12\" x2=\"" + num(legendX + 24) +
           "\" y2=\"12\" stroke=\"" + s.colour + "\" stroke-width=\"2\"" +
           (s.dash.empty() ? "" : " stroke-dasharray=\"" + s.dash + "\"") + "/>";
    svg += "<text x=\"" + num(legendX + 30) +
           "\" y=\"16\" font-size=\"12\" font-family=\"sans-serif\">" + EscapeMarkup(s.label) +
           "</text>";
    legendX += 220;
  }
  return svg + "</svg>";
}

const char* const kStyle =
    "@page { size: A4; margin: 12mm; }\n"
    "body { font-family: sans-serif; color: #000; background: #fff; margin: 0 auto; max-width: "
    "190mm; }\n"
    "h1 { font-size: 20pt; margin: 0 0 4pt; }\n"
    "h2 { font-size: 13pt; margin: 12pt 0 4pt; }\n"
    "h3 { font-size: 11pt; margin: 0 0 3pt; }\n"
    "p { margin: 2pt 0; }\n"
    "code { word-break: break-all; }\n"
    ".turn { display: flex; gap: 10pt; padding: 6pt 0; border-top: 1px solid #999;"
    " break-inside: avoid; page-break-inside: avoid; }\n"
    ".turn svg.board { flex: none; }\n"
    ".loss { color: #c00000; font-weight: bold; }\n"
    ".best { color: #006000; }\n"
    "table { border-collapse: collapse; font-size: 9pt; }\n"
    "td, th { border: 1px solid #aaa; padding: 1pt 4pt; text-align: left; vertical-align: top; }\n"
    "td:first-child, th:first-child { white-space: nowrap; }\n"
    ".played { font-weight: bold; text-decoration: underline; }\n"
    ".chart { max-width: 100%; height: auto; }\n"
    "@media print { .turn { padding: 4pt 0; } }\n";

// The opening of the page: the pupil's (human's) moves that gave away the
// most discs, at most three, each with the best move instead and both
// results from the pupil's side; or a sentence saying why there are none.
std::string WorstMovesSection(const GameReview& review, int human, int exactEmpties) {
  std::string html = "<h2>あなたが石を損した手 (損の大きい順に 3 手まで)</h2>\n";
  const std::vector<int> worst = review.WorstMoves(human, 3);
  if (worst.empty()) {
    const bool judged =
        std::any_of(review.turns.begin(), review.turns.end(),
                    [&](const TurnReview& t) { return t.exact && t.mover == human; });
    return html + "<p class=\"worst\">" +
           (judged ? "空きマスが " + std::to_string(exactEmpties) +
                         " 以下になってからのあなたの手に、石を損した手はありませんでした。"
                   : "この対局には空きマスが " + std::to_string(exactEmpties) +
                         " 以下になってからのあなたの手がないので、石の損は調べていません。") +
           "</p>\n";
  }
  // Values from the pupil's side; every best move keeps the result before the turn.
  const int sign = human == Black ? 1 : -1;
  html += "<ol class=\"worst\">\n";
  for (int k : worst) {
    const TurnReview& t = review.turns[k];
    html += "<li><span class=\"loss\">" + std::to_string(k + 1) + " 手目 " + SquareName(t.square) +
            " (" + Signed(sign * t.valueAfter) + "): " + std::to_string(t.loss) +
            " 石損</span>。最善は <span class=\"best\">" + Squares(t.best) + " (" +
            Signed(sign * t.valueBefore) + ")</span></li>\n";
  }
  return html +
         "</ol>\n<p>かっこの中の数は、その手のあと両者が最善を尽くしたときの最後の石差 (あなた − "
         "相手) です。</p>\n";
}

// The page of review, of the game from source whose records game holds,
// for the pupil who played human against the computer at level (-1: not
// known).
std::string ReviewPage(const GameReview& review, const Playthrough& game, const GameSource& source,
                       int exactEmpties, int estimateDepth, int human, int level) {
  const int n = static_cast<int>(review.turns.size());
  const std::vector<TurnReview>& turns = review.turns;
  const int firstExact = review.firstExact;
  const Outlook& outlook = review.outlook;

  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>対局の振り返り</title>\n<style>\n";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>対局の振り返り</h1>\n";
  html += "<p class=\"pupil\">あなた: " + std::string(ColourJa(human)) +
          "、コンピュータのレベル: " + (level < 0 ? "記録なし" : std::string(kLevelNames[level])) +
          "</p>\n";
  const int b = review.scores[Black], w = review.scores[White];
  html += "<p>" + std::string(outlook.over ? "結果" : "最後の局面") + ": ● 黒 " +
          std::to_string(b) + " − ○ 白 " + std::to_string(w);
  if (outlook.over)
    html += b == w ? "、引き分け" : b > w ? "、黒の勝ち" : "、白の勝ち";
  else
    html += std::string("、対局は途中です (") + (outlook.toMove == Black ? "黒" : "白") + "の番)";
  html += "</p>\n";
  html += WorstMovesSection(review, human, exactEmpties);

  html += "<h2>対局の記録</h2>\n";
  std::string transcript;
  {
    std::string reason;
    const std::optional<std::string> t = TranscriptOf(game, &reason);
    if (t) transcript = *t;
  }
  html += "<p>対局: " + EscapeMarkup(source.label == "transcript" ? "棋譜" : source.label) + "、" +
          std::to_string(n) + " 手 (パスを含む)</p>\n";
  if (!transcript.empty()) html += "<p>棋譜: <code>" + EscapeMarkup(transcript) + "</code></p>\n";
  html +=
      "<p>盤の赤い点は置いた石、青い丸は石を損した手の代わりの最善手です。"
      "完全読みは空きマスが " +
      std::to_string(exactEmpties) +
      " 以下の局面から、両者が最善を尽くしたときの最後の石差 (黒 − "
      "白、空きマスは勝った側に数えます) です。</p>\n";

  // Charts.
  // The result before each turn over the whole game: estimated up to the
  // exact part (dashed), then exact; the two meet at the first exact turn.
  if (n > 0 && (firstExact < n || turns[0].estimated)) {
    Series estimate{{}, "#808080", "6,3", "推定の石差 (黒 − 白)"};
    Series diff{{}, "#000000", "", "完全読みの石差 (黒 − 白)"};
    for (int k = 0; k < n; ++k) {
      if (turns[k].estimated) estimate.y.push_back(turns[k].valueBefore);
      if (turns[k].exact) diff.y.push_back(turns[k].valueBefore);
    }
    if (firstExact < n) {
      diff.start = firstExact;
      diff.y.push_back(review.finalValue);
      if (!estimate.y.empty()) estimate.y.push_back(turns[firstExact].valueBefore);
    } else {
      estimate.y.push_back(turns[n - 1].valueAfter);
    }
    std::vector<Series> series;
    if (!estimate.y.empty()) series.push_back(estimate);
    if (!diff.y.empty()) series.push_back(diff);
    html += "<h2>石差の流れ</h2>\n" +
            LineChart(series, 1, -64, 64, {-64, -32, 0, 32, 64}, "石差の流れ") + "\n";
  }
  {
    Series black{{}, "#000000", "", "● 黒の打てる場所の数"};
    Series white{{}, "#808080", "6,3", "○ 白の打てる場所の数"};
    int top = 4;
    for (const TurnReview& t : turns) {
      black.y.push_back(t.mobility[Black]);
      white.y.push_back(t.mobility[White]);
      top = std::max({top, t.mobility[Black], t.mobility[White]});
    }
    black.y.push_back(review.mobility[Black]);
    white.y.push_back(review.mobility[White]);
    top = std::max({top, int(black.y.back()), int(white.y.back())});
    const int hi = (top + 4) / 5 * 5;
    std::vector<double> grid;
    for (int g = 0; g <= hi; g += 5) grid.push_back(g);
    html += "<h2>打てる場所の数</h2>\n" +
            LineChart({black, white}, 1, 0, hi, grid, "打てる場所の数") + "\n";
  }

  // One entry per turn.
  html += "<h2>一手ずつ</h2>\n";
  for (int k = 0; k < n; ++k) {
    const TurnReview& t = turns[k];
    const int loss = t.loss;
    BoardPicture pic;
    pic.cell = 22;
    pic.placed = t.square;
    if (t.exact && loss > 0) pic.ringed = t.best;
    pic.title = std::to_string(k + 1) + " 手目の後の盤";
    html += std::string("<div class=\"turn") + (t.exact && loss > 0 ? " lost" : "") +
            "\" id=\"turn" + std::to_string(k + 1) + "\">\n" + BoardSvg(t.after, pic) + "\n<div>\n";
    html += "<h3>" + std::to_string(k + 1) + " 手目: " + ColourJa(t.mover) + " " +
            (t.square >= 0 ? SquareName(t.square) : std::string("パス")) + "</h3>\n";
    if (t.exact) {
      if (loss > 0) {
        html += "<p class=\"loss\">この手で " + std::to_string(loss) + " 石損: 最善は " +
                Squares(t.best) + "</p>\n";
      } else if (t.square >= 0) {
        html += "<p class=\"best\">最善の手</p>\n";
      }
      html += "<p>完全読みの石差 (黒 − 白): 着手前 " + Signed(t.valueBefore) + " → 着手後 " +
              Signed(t.valueAfter) + "</p>\n";
    } else if (t.estimated) {
      html += "<p>推定の石差 (黒 − 白、" + std::to_string(estimateDepth) +
              " 手先まで読んだ値): 打つ前 " + Signed(t.valueBefore) + " → 打った後 " +
              Signed(t.valueAfter) +
              (loss > 0 ? " (推定 " + std::to_string(loss) + " 石損、読みの最善は " +
                              Squares(t.best & ~(1ULL << t.square)) + ")"
                        : "") +
              "</p>\n";
    }
    if (t.mobility[t.mover] > 0) {
      html += "<table>\n<tr><th>レベル</th><th>選ぶ手</th><th>各マスの値</th></tr>\n";
      for (int level = 0; level < LevelCount; ++level) {
        const MoveValues& v = t.levels[level];
        std::string choices, values;
        for (int s = 0; s < 64; ++s) {
          if ((v.choices >> s) & 1) {
            const std::string name = SquareName(s);
            choices += (choices.empty() ? "" : " ") +
                       (s == t.square ? "<span class=\"played\">" + name + "</span>" : name);
          }
          if ((v.shown >> s) & 1)
            values +=
                (values.empty() ? "" : "、") + SquareName(s) + " " + std::to_string(v.value[s]);
        }
        html += "<tr><td>" + std::string(kLevelNames[level]) + "</td><td>" +
                (choices.empty() ? "パス" : choices) + "</td><td>" + values + "</td></tr>\n";
      }
      html += "</table>\n";
    } else {
      html += "<p>打てる場所がないのでパス。</p>\n";
    }
    html += "</div>\n</div>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

// The review as ranvel-cli review --json prints it: the pupil (human), the
// level (-1: not known), the pupil's worst moves as the report opens with
// them, and the turns, whose scores are final disc differences for the side
// that moved.
std::string ReviewJson(const GameReview& review, int human, int level) {
  JsonArray worst;
  for (int k : review.WorstMoves(human, 3)) worst.Add(k + 1);
  JsonArray turns;
  for (size_t k = 0; k < review.turns.size(); ++k) {
    const TurnReview& t = review.turns[k];
    const int sign = t.mover == Black ? 1 : -1;
    JsonArray best;
    for (int s = 0; s < 64; ++s)
      if ((t.best >> s) & 1) best.Add(SquareName(s));
    JsonObject turn;
    turn.Add("turn", static_cast<int>(k + 1))
        .Add("colour", ColourName(t.mover))
        .Add("move", t.square >= 0 ? SquareName(t.square) : std::string("pass"))
        .Add("exact", t.exact);
    if (t.exact || t.estimated)
      turn.Add("score", sign * t.valueAfter)
          .Add("best", best)
          .Add("best_score", sign * t.valueBefore)
          .Add("loss", t.loss);
    else
      turn.Add("score", nullptr).Add("best", best).Add("best_score", nullptr).Add("loss", nullptr);
    turns.Add(turn);
  }
  JsonObject o;
  o.Add("human", ColourName(human));
  if (level < 0)
    o.Add("level", nullptr).Add("level_name", nullptr);
  else
    o.Add("level", level).Add("level_name", kLevelNames[level]);
  return o.Add("worst", worst).Add("turns", turns).Text() + "\n";
}

// The review of gameArg (the file's text), as a report page and its
// one-line summary, or as JSON.
std::string ReviewOutput(const std::string& gameArg, int exactEmpties, int estimateDepth,
                         const int weights[64], int human, int level, bool showProgress, bool json,
                         std::string* summary) {
  Playthrough game;
  const GameSource source = LoadGame(gameArg, game);
  ReviewOptions options;
  options.exactEmpties = exactEmpties;
  options.estimateDepth = estimateDepth;
  options.weights = weights;
  options.exactValueOfEveryMove = false;  // the page shows the best moves only
  // The turns before the exact part are estimated with the trained evaluation.
  if (game.Records() > 0) options.evaluator = &TrainedEvaluation();
  std::unique_ptr<ProgressBar> bar;
  ReviewProgress progress;
  if (showProgress)
    progress = [&bar](int done, int total) {
      if (!bar) bar = std::make_unique<ProgressBar>(total, "");
      bar->Update(done);
      return true;
    };
  const GameReview review = *ReviewGame(game, options, progress);
  if (human == 0) human = source.humanColor ? source.humanColor : Black;
  if (json) return ReviewJson(review, human, level);
  if (summary) {
    const int n = static_cast<int>(review.turns.size());
    *summary = std::to_string(n) + " turns";
    if (review.firstExact < n)
      *summary += ", exact results from turn " + std::to_string(review.firstExact + 1) +
                  ", moves that gave away discs: " + std::to_string(review.Losses());
  }
  return ReviewPage(review, game, source, options.ExactFrom(), options.estimateDepth, human, level);
}

}  // namespace

std::string ReviewCommand(const std::string& gameArg, const std::string& outPath, int exactEmpties,
                          int estimateDepth, const int weights[64], int human, int level,
                          bool showProgress, bool json) {
  std::string summary;
  if (json)
    return ReviewOutput(gameArg, exactEmpties, estimateDepth, weights, human, level, showProgress,
                        true, nullptr);
  const std::string html = ReviewOutput(gameArg, exactEmpties, estimateDepth, weights, human, level,
                                        showProgress, false, &summary);
  WriteFileOrFail(outPath, html);
  return outPath + ": " + summary + "\n";
}
