/*
 * Converts between transcripts and played games. PlayTranscript cuts the text into two-character
 * tokens and plays them on the Playthrough, inserting forced passes; TranscriptOf replays the
 * records on a board of its own and writes only the squares. A pass can be left out only if it was
 * forced, because the reader puts it back when a later square needs it.
 */
#include "play/notation.h"

#include <algorithm>
#include <cctype>

#include "rules/moves.h"

std::string SquareName(int square) {
  return std::string(1, char('a' + Column(square))) + char('1' + Row(square));
}

std::string ColourName(int colour) { return colour == Black ? "black" : "white"; }

namespace {

// The text of a token for a message: printable ASCII as it stands.
std::string Quoted(const std::string& token) {
  // One byte outside that range drops the whole quote, as a token may hold just part of a
  // multi-byte character; the message still gives the position.
  for (char c : token)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return "";
  return " \"" + token + "\"";
}

}  // namespace

std::string PlayTranscript(const std::string& transcript, Playthrough& game) {
  game.Reset();
  int side = Black;  // whose turn it is
  int number = 0;    // squares (and explicit passes) read so far
  size_t pos = 0;
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (;;) {
    while (pos < transcript.size() && isSpace(transcript[pos])) ++pos;
    if (pos == transcript.size()) break;
    const size_t start = pos;
    std::string token(
        1, static_cast<char>(std::tolower(static_cast<unsigned char>(transcript[pos++]))));
    // White space ends a token early, so "d 3" fails as incomplete instead of reading as d3.
    if (pos < transcript.size() && !isSpace(transcript[pos]))
      token += static_cast<char>(std::tolower(static_cast<unsigned char>(transcript[pos++])));
    ++number;
    const std::string where = "transcript: move " + std::to_string(number) + Quoted(token) +
                              " (character " + std::to_string(start + 1) + ")";
    const bool isPass = token == "pa";
    if (!isPass) {
      if (token.size() < 2)
        return where + " is incomplete: a square is a letter a-h and a digit 1-8";
      if (token[0] < 'a' || token[0] > 'h' || token[1] < '1' || token[1] > '8')
        return where + " is not a square a1-h8 (or \"pa\" for a pass)";
    }
    const GameState& st = game.State();
    if (game.Records() >= MaxMoveNumber) return where + ": the game has too many turns";
    // A "pa" is used up by this pass, while a square is kept and tried for the other side, which
    // the inner test has shown to have a move.
    if (!HasLegalMove(st.Board, side)) {
      if (!HasLegalMove(st.Board, Opponent(side))) return where + ": the game is already over";
      game.Pass(side);  // the pass that the transcript leaves out, or "pa"
      side = Opponent(side);
      if (isPass) continue;
    } else if (isPass) {
      return where + ": " + ColourName(side) + " has a legal move and cannot pass";
    }
    // "d3" gives 2 * 8 + 3 = 19.
    const int square = (token[1] - '1') * 8 + (token[0] - 'a');
    // Checked again because an inserted pass may just have taken the last record.
    if (game.Records() >= MaxMoveNumber) return where + ": the game has too many turns";
    if (!IsLegalMove(st.Board, side, square))
      return where + " is not a legal move for " + ColourName(side);
    game.Move(side, square);
    side = Opponent(side);
  }
  return {};
}

std::optional<std::string> TranscriptOf(const Playthrough& game, std::string* reason) {
  // Replays the records on a scratch board to see whether each pass was forced.
  int board[64];
  SetOpeningBoard(board);
  std::string text;
  const GameState& st = game.State();
  for (int k = 1; k <= game.Records(); ++k) {
    const int mover = game.MoverOf(k);
    if (k == 1 && mover != Black) {
      if (reason) *reason = "the game starts with White's move, and a transcript starts with Black";
      return std::nullopt;
    }
    if (IsPass(st.History[k])) {
      if (HasLegalMove(board, mover)) {
        if (reason)
          *reason = "turn " + std::to_string(k) + " is a pass while " + ColourName(mover) +
                    " had a legal move, which a transcript can't show";
        return std::nullopt;
      }
      // A pass leaves the discs as they are, so the scratch board needs no update.
      continue;
    }
    const int square = PlacedSquare(st.History[k]);
    int next[64];
    PlayOnCopy(board, mover, square, next);
    std::copy(next, next + 64, board);
    text += SquareName(square);
  }
  return text;
}
