#include "ai/weights.h"

#include <algorithm>
#include <climits>
#include <cstdio>

// clang-format off
const int DefaultWeights[64] = {
    200,  5, 30, 26, 26, 30,  5, 200,
      5,  1, 10,  8,  8, 10,  1,   5,
     30, 10, 16, 15, 15, 16, 10,  30,
     26,  8, 15, 15, 15, 15,  8,  26,
     26,  8, 15, 15, 15, 15,  8,  26,
     30, 10, 16, 15, 15, 16, 10,  30,
      5,  1, 10,  8,  8, 10,  1,   5,
    200,  5, 30, 26, 26, 30,  5, 200,
};
// clang-format on

void ResetWeights(int weights[64]) {
  for (int i = 0; i < 64; ++i) weights[i] = DefaultWeights[i];
}

std::string FormatWeights(const int weights[64]) {
  std::string text;
  text.reserve(8 * (8 * 12 + 2));
  char value[16];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      std::snprintf(value, sizeof value, " %d", weights[r * 8 + c]);
      text += value;
    }
    text += "\r\n";
  }
  return text;
}

namespace {
bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// One scanf("%d")-style read at pos. On success stores the value, moves pos
// past the number and returns true. On failure returns false and leaves pos
// where the read stopped, so every later read fails there too.
//
// A number outside the 32-bit range fails the read (where the C library
// leaves the result undefined): that entry and every later one keep their
// earlier values, as for any other malformed text. pos stays at the number.
bool ReadInt(const std::string& text, std::size_t& pos, int& out) {
  std::size_t p = pos;
  while (p < text.size() && IsSpace(text[p])) ++p;
  pos = p;  // skipped white space is consumed even by a failing read
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  if (p >= text.size() || !IsDigit(text[p])) return false;
  // Accumulate the magnitude with room for -2147483648.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  bool overflow = false;
  for (; p < text.size() && IsDigit(text[p]); ++p) {
    if (!overflow) {
      magnitude = magnitude * 10 + (text[p] - '0');
      if (magnitude > limit) overflow = true;
    }
  }
  if (overflow) return false;
  out = static_cast<int>(negative ? -magnitude : magnitude);
  pos = p;
  return true;
}

// The reads of ParseWeights from pos on; pos ends where the first failing
// read stopped (or after the 64th value).
int ReadValues(const std::string& text, std::size_t& pos, int weights[64]) {
  int replaced = 0;
  for (int i = 0; i < 64; ++i) {
    int value;
    if (!ReadInt(text, pos, value)) break;  // every later read would fail here too
    weights[i] = value;
    ++replaced;
  }
  return replaced;
}

// A file saved as UTF-16 (with or without its byte order mark): every
// character of a .tbl file is ASCII, so one of its first two bytes is 0.
bool LooksLikeUtf16(const std::string& text) {
  if (text.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
  return (b0 == 0) != (b1 == 0);
}

// The text at pos up to the next white space, at most 16 bytes and never
// cut inside a UTF-8 sequence.
std::string TextAt(const std::string& text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && end - pos < 16 && !IsSpace(text[end])) ++end;
  const bool cut = end < text.size() && !IsSpace(text[end]);
  if (cut)
    while (end > pos && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(pos, end - pos) + (cut ? "..." : "");
}
}  // namespace

int ParseWeights(const std::string& text, int weights[64]) {
  std::size_t pos = 0;
  return ReadValues(text, pos, weights);
}

TableVerdict ReadWeightsTable(const std::string& text, int weights[64]) {
  TableVerdict verdict;
  if (LooksLikeUtf16(text)) {
    verdict.problem = TableProblem::Utf16;
    verdict.value = 1;
    verdict.line = 1;
    return verdict;
  }
  std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int read[64];
  const int count = ReadValues(text, pos, read);
  if (count == 64) {
    std::copy(read, read + 64, weights);
    return verdict;
  }
  verdict.value = count + 1;
  verdict.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
  verdict.text = TextAt(text, pos);
  std::size_t digits = pos;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
  if (pos >= text.size())
    verdict.problem = TableProblem::Missing;
  else if (digits < text.size() && IsDigit(text[digits]))
    verdict.problem = TableProblem::OutOfRange;
  else
    verdict.problem = TableProblem::NotInteger;
  return verdict;
}
