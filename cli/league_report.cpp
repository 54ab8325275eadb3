#include "cli/league_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/jsontext.h"
#include "cli/markup.h"

namespace {

std::string Points(int halfPoints) {
  return std::to_string(halfPoints / 2) + (halfPoints % 2 ? ".5" : "");
}

// The average difference with two decimals; sign: "+" in front of a gain.
std::string AverageDifferenceText(const Standing& s, bool sign) {
  char buf[48];
  std::snprintf(buf, sizeof buf, sign ? "%+.2f" : "%.2f", s.AverageDifference());
  return buf;
}

std::string PadRight(const std::string& text, int width) {
  return text + std::string(std::max(0, width - DisplayWidth(text)), ' ');
}

std::string Heading(const TournamentResult& r) {
  return "Round robin of " + std::to_string(r.players.size()) + " players, " +
         std::to_string(r.gamesPerPairing) + " games per pairing (" +
         std::to_string(r.gamesPerPairing / 2) + " with each colour), seed " +
         std::to_string(r.seed);
}

// The facts of Heading in Japanese, for the page.
std::string HeadingJa(const TournamentResult& r) {
  return "参加者 " + std::to_string(r.players.size()) + "、どの組み合わせも " +
         std::to_string(r.gamesPerPairing) + " 局 (黒と白で " +
         std::to_string(r.gamesPerPairing / 2) + " 局ずつ)、乱数の種 " + std::to_string(r.seed);
}

std::string CsvField(const std::string& s, bool text) {
  std::string v = s;
  // A leading = + - @ makes a spreadsheet evaluate the cell as a formula.
  if (text && !v.empty() && std::string("=+-@").find(v[0]) != std::string::npos) v.insert(0, "'");
  if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
  std::string out = "\"";
  for (char c : v) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Half points as they read in a cross table: "62", "62½".
std::string HalfPointsText(int halfPoints) {
  return std::to_string(halfPoints / 2) + (halfPoints % 2 ? "½" : "");
}

// How a level without a weight table chooses, for the page.
const char* LevelRule(int level) {
  switch (level) {
    case 0:
      return "評価値表なし: 隅に置けるなら隅を取り、取れなければほかのマスから選びます。"
             "隅のとなりは、ほかに置けるマスがないときだけ選びます。"
             "裏返せる石の数は関係ありません。";
    case 1:
      return "評価値表なし: 隅に置けるなら隅を取り、取れなければいちばん多く石を裏返せる"
             "マスを選びます。隅のとなりは、ほかに置けるマスがないときだけ選びます。";
    default:
      return "評価値表なし: 隅か、相手が打てなくなる手を選び、なければ相手の打てる場所が"
             "いちばん少なくなるマスを選びます。隅のとなりは、ほかに置けるマスがないときだけ"
             "選びます。";
  }
}

// One weight as a colour: white at 0, deeper red for larger positive weights
// and deeper blue for negative ones, on a square-root scale of the table's
// largest magnitude (so that 5 next to 200 is still visible).
struct Shade {
  int r, g, b;
  bool dark;
};
Shade ShadeOf(int weight, double largest) {
  if (largest <= 0) return {255, 255, 255, false};
  const double t = std::sqrt(std::fabs(static_cast<double>(weight)) / largest);
  const int to[3] = {weight >= 0 ? 192 : 33, weight >= 0 ? 32 : 86, weight >= 0 ? 24 : 196};
  auto mix = [t](int target) { return static_cast<int>(std::lround(255 + (target - 255) * t)); };
  return {mix(to[0]), mix(to[1]), mix(to[2]), t > 0.55};
}

std::string HeatMap(const TournamentPlayer& p) {
  const int cell = 36, margin = 18, size = margin + 8 * cell;
  double largest = 0;
  for (int w : p.weights) largest = std::max(largest, std::fabs(static_cast<double>(w)));
  std::string svg = "<svg class=\"board\" width=\"" + std::to_string(size + 1) + "\" height=\"" +
                    std::to_string(size + 1) + "\" role=\"img\" aria-label=\"" +
                    EscapeMarkup(p.name) + " の評価値\">\n";
  for (int c = 0; c < 8; ++c)
    svg += "<text class=\"label\" x=\"" + std::to_string(margin + c * cell + cell / 2) +
           "\" y=\"13\">" + char('A' + c) + "</text>";
  for (int r = 0; r < 8; ++r)
    svg += "<text class=\"label\" x=\"8\" y=\"" + std::to_string(margin + r * cell + cell / 2 + 4) +
           "\">" + char('1' + r) + "</text>";
  svg += "\n";
  for (int s = 0; s < 64; ++s) {
    const int x = margin + (s % 8) * cell, y = margin + (s / 8) * cell;
    const Shade sh = ShadeOf(p.weights[s], largest);
    const std::string value = std::to_string(p.weights[s]);
    char fill[8];
    std::snprintf(fill, sizeof fill, "#%02x%02x%02x", sh.r, sh.g, sh.b);
    svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(cell) + "\" height=\"" + std::to_string(cell) + "\" fill=\"" + fill +
           "\"/>";
    // Long numbers are squeezed into the cell.
    const int len = static_cast<int>(value.size());
    const int font = len <= 3 ? 13 : len == 4 ? 11 : 9;
    svg += "<text x=\"" + std::to_string(x + cell / 2) + "\" y=\"" +
           std::to_string(y + cell / 2 + font / 3) + "\" font-size=\"" + std::to_string(font) +
           "\"" + (len > 5 ? " textLength=\"33\" lengthAdjust=\"spacingAndGlyphs\"" : "") +
           " fill=\"" + (sh.dark ? "#fff" : "#222") + "\">" + value + "</text>\n";
  }
  for (int k = 0; k <= 8; ++k) {
    const std::string at = std::to_string(margin + k * cell);
    const std::string from = std::to_string(margin), to = std::to_string(margin + 8 * cell);
    svg += "<line x1=\"" + at + "\" y1=\"" + from + "\" x2=\"" + at + "\" y2=\"" + to +
           "\"/><line x1=\"" + from + "\" y1=\"" + at + "\" x2=\"" + to + "\" y2=\"" + at + "\"/>";
  }
  return svg + "\n</svg>";
}

const char* const kStyle = R"(
body { font-family: sans-serif; margin: 24px; color: #222; background: #fff; }
h1 { font-size: 24px; } h2 { font-size: 19px; margin-top: 32px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 4px 8px; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
table.cross td { text-align: center; min-width: 44px; }
table.cross td.self { background: #eee; }
.players { display: flex; flex-wrap: wrap; gap: 24px; }
figure { margin: 0; }
figcaption { font-weight: bold; margin-bottom: 6px; }
figure p { max-width: 300px; font-size: 14px; }
svg.board text { text-anchor: middle; font-family: sans-serif; }
svg.board text.label { font-size: 12px; fill: #555; }
svg.board line { stroke: #555; stroke-width: 1; }
)";

}  // namespace

int DisplayWidth(const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
                      (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
    i += len;
  }
  return width;
}

std::string LeagueText(const TournamentResult& r) {
  int nameWidth = 4;
  for (const TournamentPlayer& p : r.players) nameWidth = std::max(nameWidth, DisplayWidth(p.name));
  std::string text = Heading(r) + "\n\n";
  char buf[128];
  std::snprintf(buf, sizeof buf, "%6s%7s%7s%8s%17s\n", "points", "wins", "draws", "losses",
                "disc difference");
  text += "rank  " + PadRight("name", nameWidth) + "  " + buf;
  for (const Standing& s : r.standings) {
    std::snprintf(buf, sizeof buf, "%6s%7d%7d%8d%17s\n", Points(s.halfPoints).c_str(), s.wins,
                  s.draws, s.losses, AverageDifferenceText(s, true).c_str());
    char rank[16];
    std::snprintf(rank, sizeof rank, "%4d  ", s.rank);
    text += rank + PadRight(r.players[s.player].name, nameWidth) + "  " + buf;
  }
  return text;
}

std::string LeagueJson(const TournamentResult& r) {
  JsonArray standings;
  for (const Standing& s : r.standings)
    standings.Add(JsonObject()
                      .Add("rank", s.rank)
                      .Add("name", r.players[s.player].name)
                      .Add("points", s.halfPoints / 2.0)
                      .Add("wins", s.wins)
                      .Add("draws", s.draws)
                      .Add("losses", s.losses)
                      .Add("disc_difference", Rounded(s.AverageDifference(), 2)));
  JsonArray pairings;
  for (const Pairing& p : r.pairings)
    pairings.Add(JsonObject()
                     .Add("black", r.players[p.black].name)
                     .Add("white", r.players[p.white].name)
                     .Add("wins", p.wins)
                     .Add("draws", p.draws)
                     .Add("losses", p.losses));
  return JsonObject()
             .Add("games_per_pairing", r.gamesPerPairing)
             .Add("seed", r.seed)
             .Add("standings", standings)
             .Add("pairings", pairings)
             .Text() +
         "\n";
}

std::string LeagueCsv(const TournamentResult& r) {
  std::string csv = "\xEF\xBB\xBFrank,name,points,wins,draws,losses,disc_difference";
  for (const Standing& o : r.standings)
    csv += ',' + CsvField("against " + r.players[o.player].name, true);
  csv += "\r\n";
  for (const Standing& s : r.standings) {
    csv += std::to_string(s.rank) + "," + CsvField(r.players[s.player].name, true) + "," +
           Points(s.halfPoints) + "," + std::to_string(s.wins) + "," + std::to_string(s.draws) +
           "," + std::to_string(s.losses) + "," + AverageDifferenceText(s, false);
    for (const Standing& o : r.standings)
      csv += ',' + (o.player == s.player ? std::string()
                                         : Points(r.HalfPointsAgainst(s.player, o.player)));
    csv += "\r\n";
  }
  return csv;
}

std::string LeagueHtml(const TournamentResult& r) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      // The page may load nothing at all: no scripts, fonts, images or styles from elsewhere.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">\n<title>クラスの総当たり戦</title>\n<style>" +
      std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>クラスの総当たり戦</h1>\n<p>" +
      EscapeMarkup(HeadingJa(r)) +
      "。勝ちは 1 点、引き分けは ½ 点です。石差は、1 局の終わりに相手より何個多く石を"
      "持っていたかの平均です。</p>\n";

  h += "<h2>順位表</h2>\n<table class=\"league\">\n<tr><th>順位</th><th>名前</th>"
       "<th>勝ち点</th><th>勝ち</th><th>引き分け</th><th>負け</th><th>石差</th></tr>\n";
  for (const Standing& s : r.standings)
    h += "<tr><td class=\"n\">" + std::to_string(s.rank) + "</td><td>" +
         EscapeMarkup(r.players[s.player].name) + "</td><td class=\"n\">" +
         HalfPointsText(s.halfPoints) + "</td><td class=\"n\">" + std::to_string(s.wins) +
         "</td><td class=\"n\">" + std::to_string(s.draws) + "</td><td class=\"n\">" +
         std::to_string(s.losses) + "</td><td class=\"n\">" + AverageDifferenceText(s, true) +
         "</td></tr>\n";
  h += "</table>\n";

  h += "<h2>対戦表</h2>\n<p>左の参加者が、列の上の番号の参加者から取った点です (" +
       std::to_string(r.gamesPerPairing) +
       " 局中)。マスにマウスを置くと、黒のときと白のときの結果が出ます。</p>\n"
       "<table class=\"cross\">\n<tr><th></th>";
  // Columns are numbered by line, as ranks may be shared.
  for (size_t k = 1; k <= r.standings.size(); ++k) h += "<th>" + std::to_string(k) + "</th>";
  h += "</tr>\n";
  for (size_t line = 0; line < r.standings.size(); ++line) {
    const Standing& s = r.standings[line];
    h += "<tr><th>" + std::to_string(line + 1) + " " + EscapeMarkup(r.players[s.player].name) +
         "</th>";
    for (const Standing& o : r.standings) {
      if (o.player == s.player) {
        h += "<td class=\"self\">—</td>";
        continue;
      }
      const int hp = r.HalfPointsAgainst(s.player, o.player);
      const Pairing& b = r.Between(s.player, o.player);
      const Pairing& w = r.Between(o.player, s.player);
      // Green for a winning share, red for a losing one, white at half.
      const double share = hp / (2.0 * r.gamesPerPairing);
      const int hue = share >= 0.5 ? 120 : 0;
      const int light = static_cast<int>(std::lround(100 - 50 * std::fabs(share - 0.5)));
      const std::string title = "黒で " + std::to_string(b.wins) + " 勝 " +
                                std::to_string(b.draws) + " 分 " + std::to_string(b.losses) +
                                " 敗、白で " + std::to_string(w.losses) + " 勝 " +
                                std::to_string(w.draws) + " 分 " + std::to_string(w.wins) + " 敗";
      h += "<td style=\"background: hsl(" + std::to_string(hue) + ", 70%, " +
           std::to_string(light) + "%)\" title=\"" + title + "\">" + HalfPointsText(hp) + "</td>";
    }
    h += "</tr>\n";
  }
  h += "</table>\n";

  h += "<h2>それぞれの評価値表</h2>\n<p>どの評価値表も「初段」として打ちます: 評価値表の値に、"
       "裏返せる石の数の 3 倍を足した数がいちばん大きいマスを選びます。赤が濃いほど大きい値、"
       "青はマイナスの値です (小さい値も見えるように、色の濃さは値の平方根で決めています)。"
       "</p>\n<div class=\"players\">\n";
  for (const Standing& s : r.standings) {
    const TournamentPlayer& p = r.players[s.player];
    h += "<figure>\n<figcaption>" + std::to_string(s.rank) + ". " + EscapeMarkup(p.name) +
         "</figcaption>\n";
    if (p.level == 2) {
      h += HeatMap(p) + "\n";
      if (p.file.empty()) h += "<p>「初段」にはじめから入っている評価値表です。</p>\n";
    } else {
      h += std::string("<p>") + LevelRule(p.level) + "</p>\n";
    }
    h += "</figure>\n";
  }
  return h + "</div>\n</body>\n</html>\n";
}
