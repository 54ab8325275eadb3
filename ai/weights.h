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
