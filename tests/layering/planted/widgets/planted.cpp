// Planted offence: a shared widget including the game, which only the
// windows built on it may see.
#include <QWidget>

#include "game/game.h"
#include "widgets/Fonts.h"
