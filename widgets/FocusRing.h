// A focus ring that can be seen from across a classroom.
#pragma once

class QWidget;

// Gives every push button inside window (those there now) a ring of two
// black pixels just inside its edge while it has the keyboard focus, in
// place of the style's faint line. Buttons without the focus look as before.
void ShowButtonFocusPlainly(QWidget* window);
