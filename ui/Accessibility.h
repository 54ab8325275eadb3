// What screen readers are told: a Japanese name and description for every
// control, the board square by square, and each new line of the game log.
#pragma once

class QAccessibleEvent;
class QListWidget;
class QWidget;

// Gives every control of one of the program's windows (Form1, Form2 or
// Form3, told apart by object name) its accessible name and description;
// the main window's are its layout's (present/layout.h).
// Labels whose text changes during a game (the disc counts) keep that text
// as their name and get a description only.
void NameControls(QWidget* window);

// Makes screen readers see the board's focus widget (BoardFocus) as a list
// of 64 squares, each named by what the board shows there: its disc, or that
// it is empty, whether the user may place a disc there and the value drawn
// on it. Runs once; later calls do nothing.
void InstallBoardAccessibility();

// Tells screen readers the newest line of the game log list: a value change
// of the list that carries the line's text.
void AnnounceLogLine(QListWidget* logBox);

// Where the program's own accessibility events go: QAccessible's dispatch
// to screen readers, which sends nothing unless one listens. A test may put
// a recorder in its place; the previous sink is returned.
using AccessibleEventSink = void (*)(QAccessibleEvent* event);
AccessibleEventSink SetAccessibleEventSink(AccessibleEventSink sink);
void TellScreenReaders(QAccessibleEvent* event);
