// The presentation library: what a screen shows and teaches, as plain data
// that every front end draws from.
//
//   numbertext.h   the texts a number may be shown as in a small space
//   boardscreen.h  what each square of the board shows, and its words for
//                  screen readers
//   animation.h    the board's animations as steps: pictures, slides,
//                  clicks and holds
//   tablescreen.h  the weight-table screen: its grid, symmetry, parsing and
//                  the rules and words of ｾｯﾄ, 初期値, load and save
//   layout.h       the main window's controls: place, caption, tooltip, key
//                  and screen-reader words
//   enumnames.h    the game's enum values by name, for the page
//
// A piece of what a screen shows or teaches that two front ends need lives
// here, never in either front end. A front end maps it to pixels, sound and
// controls only.
#pragma once
