// Planted offences: the presentation library is plain C++ and lies below
// every front end.
#pragma once
#include <QString>

#include "game/game.h"
#include "ui/BoardView.h"
