/*
 * Builds the SVG as one string, front to back. Since SVG paints elements in document order, the
 * background comes first, then the labels, the board and its grid, and last the squares' contents.
 * Every size derives from the cell side, so the picture scales as a whole.
 */
#include "cli/boardsvg.h"

#include <cstdio>

#include "cli/markup.h"
#include "rules/board.h"

std::string BoardSvg(const int board[64], const BoardPicture& how) {
  // With a cell of 28 the margin is 18 and the side 18 + 224 + 2 = 244; the last 2 leave room for
  // the border's stroke.
  const int c = how.cell, margin = c / 2 + 4, side = margin + 8 * c + 2;
  const std::string n = std::to_string(side);
  // %g drops trailing zeros, so 14.0 is written as 14 and 11.76 stays as it is.
  auto num = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  std::string svg;
  if (how.standalone) svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg";
  if (how.standalone) svg += " xmlns=\"http://www.w3.org/2000/svg\"";
  svg += " width=\"" + n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n + " " + n +
         "\" class=\"board\" role=\"img\">";
  if (!how.title.empty()) svg += "<title>" + EscapeMarkup(how.title) + "</title>";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + n + "\" height=\"" + n + "\" fill=\"#ffffff\"/>";
  const std::string labelStyle =
      "font-family=\"sans-serif\" font-size=\"" + num(c * 0.42) + "\" text-anchor=\"middle\"";
  for (int k = 0; k < 8; ++k) {
    // The centre of column k and equally of row k: one value places both labels.
    const double mid = margin + k * c + c / 2.0;
    svg += "<text x=\"" + num(mid) + "\" y=\"" + num(margin - 4) + "\" " + labelStyle + ">" +
           char('A' + k) + "</text>";
    // SVG's y is the text's baseline, so the digit is lowered a little to look centred.
    svg += "<text x=\"" + num(margin / 2.0) + "\" y=\"" + num(mid + c * 0.15) + "\" " + labelStyle +
           ">" + char('1' + k) + "</text>";
  }
  svg += "<rect x=\"" + num(margin) + "\" y=\"" + num(margin) + "\" width=\"" + num(8 * c) +
         "\" height=\"" + num(8 * c) + "\" fill=\"#00ff00\" stroke=\"#808080\"/>";
  for (int k = 1; k < 8; ++k) {
    const std::string at = num(margin + k * c);
    svg += "<line x1=\"" + at + "\" y1=\"" + num(margin) + "\" x2=\"" + at + "\" y2=\"" +
           num(margin + 8 * c) + "\" stroke=\"#808080\"/>";
    svg += "<line x1=\"" + num(margin) + "\" y1=\"" + at + "\" x2=\"" + num(margin + 8 * c) +
           "\" y2=\"" + at + "\" stroke=\"#808080\"/>";
  }
  for (int s = 0; s < 64; ++s) {
    const double cx = margin + Column(s) * c + c / 2.0, cy = margin + Row(s) * c + c / 2.0;
    const std::string at = "cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\"";
    // A ring bit on an occupied square is ignored.
    if (board[s] == Black || board[s] == White) {
      svg += "<circle " + at + " r=\"" + num(c * 0.4) + "\" fill=\"" +
             (board[s] == Black ? "#000000" : "#ffffff") + "\" stroke=\"#000000\"/>";
    } else if ((how.ringed >> s) & 1) {
      svg += "<circle " + at + " r=\"" + num(c * 0.36) +
             "\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"" + num(c * 0.09) + "\"/>";
    }
    // Drawn after the disc so that it stays visible on top; -1 matches no square.
    if (s == how.placed) svg += "<circle " + at + " r=\"" + num(c * 0.12) + "\" fill=\"#ff0000\"/>";
  }
  return svg + "</svg>";
}
