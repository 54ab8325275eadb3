// Loading and saving the level 2 weight table as a .tbl file.
#pragma once

#include <string>

struct TableVerdict;

// What is wrong with a table's text, in Japanese for a message box; empty
// when nothing is.
std::string JapaneseText(const TableVerdict& verdict);

// Reads the .tbl file at path into weights by ReadWeightsTable: all 64
// values, or none. Returns false when nothing was loaded: errorText
// (Japanese) is then empty for a file that can't be opened, which the caller
// passes over in silence, and otherwise says why the file was refused (not a
// regular file, too large, which value on which line is wrong, UTF-16).
bool LoadWeightsFile(const std::string& path, int weights[64], std::string* errorText = nullptr);

// Writes weights to path in the .tbl layout. The file is replaced only once
// everything has been written, so a failed save never leaves a half-written
// file in place of an existing one. Returns false and sets errorText
// (Japanese, when given) if the file can't be created, written or committed.
bool SaveWeightsFile(const std::string& path, const int weights[64], std::string* errorText);
