// Planted offences: the command-line tool including a widget and a window
// header.
#include <QWidget>
#include <QtCore/QString>

#include "game/game.h"
#include "ui/Unit1.h"
