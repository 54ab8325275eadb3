// The results of a tournament as text for the terminal, JSON, a CSV sheet
// and a self-contained HTML page.
#pragma once

#include <string>

#include "play/league.h"

// The league table, one line per player by rank, names padded by their
// display width (a kanji is two columns).
std::string LeagueText(const TournamentResult& r);

// {"games_per_pairing": N, "seed": S, "standings": [{"rank", "name",
// "points", "wins", "draws", "losses", "disc_difference"}, ...],
// "pairings": [{"black", "white", "wins", "draws", "losses"}, ...]}; the
// pairings' wins, draws and losses are black's.
std::string LeagueJson(const TournamentResult& r);

// The league table with one more column per opponent (the points scored
// against it), for a spreadsheet: UTF-8 with a byte order mark, CR LF line
// ends, fields quoted where needed, names that a spreadsheet would take for
// a formula prefixed with an apostrophe.
std::string LeagueCsv(const TournamentResult& r);

// One HTML page that needs nothing else (no scripts, fonts, images or links
// to load): the league table, the cross table of every pairing, and each
// player's weights as an 8 x 8 heat map in inline SVG.
std::string LeagueHtml(const TournamentResult& r);

// Columns that text takes in a terminal: two for East Asian wide characters,
// one for any other character. text is valid UTF-8.
int DisplayWidth(const std::string& text);
