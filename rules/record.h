// One turn of a game as History stores it, and the only code that reads its
// entries.
//
// A record is 64 ints. Entry 0 is the count: 0 for a pass, otherwise
// flips + 1. Entries 1..count-1 are the flipped squares in recording order
// (see FlippedSquares in moves.h), entry count is the placed square. Entries
// above count are stale and never read. The .log format writes entries
// 0..count of each record as they stand, so this layout is also the file's.
//
// The readers take the entries as a plain array, so that they read a record
// of History and the entries of a loaded log (GameLog::Records) alike.
#pragma once

using MoveRecord = int[64];

// The most discs one move can flip (all eight lines from a centre square).
inline constexpr int MaxFlips = 19;

// True for a pass. A count below 0 is no record the rules write; it reads as
// a pass so that nothing is placed from it.
constexpr bool IsPass(const int record[]) { return record[0] < 1; }

// Number of discs the move flipped; 0 for a pass.
constexpr int FlipCount(const int record[]) { return IsPass(record) ? 0 : record[0] - 1; }

// The square the disc was placed on; -1 for a pass.
constexpr int PlacedSquare(const int record[]) { return IsPass(record) ? -1 : record[record[0]]; }

// The i-th flipped square in recording order, 0 <= i < FlipCount(record).
constexpr int FlippedSquare(const int record[], int i) { return record[1 + i]; }

// Number of entries the record occupies (count + 1; 1 for a pass), the
// entries a copy or a log line holds.
constexpr int EntryCount(const int record[]) { return IsPass(record) ? 1 : record[0] + 1; }

// True when a and b are the same turn: the same count and the same entries
// up to it.
constexpr bool SameRecord(const int a[], const int b[]) {
  if (a[0] != b[0]) return false;
  for (int i = 1; i < EntryCount(a); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Writes a pass into record.
constexpr void WritePass(MoveRecord& record) { record[0] = 0; }

// Writes the move placed on square that flipped flips discs, whose flipped
// squares already stand in entries 1..flips in recording order; a move that
// flips nothing is written as a pass. Precondition: 0 <= flips <= MaxFlips.
constexpr void WriteMove(MoveRecord& record, int flips, int square) {
  if (flips < 1) {
    WritePass(record);
    return;
  }
  record[flips + 1] = square;
  record[0] = flips + 1;
}
