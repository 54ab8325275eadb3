// The level 2 evaluation weight table and its .tbl text format.
#pragma once

#include <string>

// The built-in table, row by row from the top; symmetric under all eight
// symmetries of the board.
extern const int DefaultWeights[64];

// Copies DefaultWeights into weights.
void ResetWeights(int weights[64]);

// Formats weights as a .tbl file: eight lines of eight " %d" values, each line
// ending in CR LF (text files exchanged with tables written on Windows).
std::string FormatWeights(const int weights[64]);

// Reads up to 64 values from text into weights as scanf("%d") would: white
// space skipped, an optional sign and decimal digits. The first read that
// fails (end of text, text that does not begin a number, or a number outside
// the 32-bit range) leaves that entry and every later one unchanged. Text
// after the 64th value is ignored. Returns the number of entries replaced.
int ParseWeights(const std::string& text, int weights[64]);

// What is wrong with the text of a .tbl file, if anything.
enum class TableProblem {
  None,
  Missing,     // the text ends before value `value`
  NotInteger,  // value `value` is text that does not begin a number
  OutOfRange,  // value `value` is a number outside the 32-bit range
  Utf16,       // the text is UTF-16, not ASCII or UTF-8
};

struct TableVerdict {
  TableProblem problem = TableProblem::None;
  int value = 0;     // 1..64: the value that could not be read
  int line = 0;      // 1..: the line it stands on (or where the text ends)
  std::string text;  // what stands there, up to the next white space, shortened
  bool ok() const { return problem == TableProblem::None; }
};

// The one reading of a .tbl file that the window and the teachers' tool
// share: the 64 values as ParseWeights reads them, after a UTF-8 byte order
// mark, which is skipped. A table is taken whole or not at all: weights is
// written only when all 64 values read; otherwise it is left as it was and
// the verdict names the first value that failed and its line. Text after the
// 64th value is ignored, as it always was.
TableVerdict ReadWeightsTable(const std::string& text, int weights[64]);
