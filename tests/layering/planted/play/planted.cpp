// Planted offences: playing without a window reaching up into the game flow,
// and using Qt.
#include <QtCore/QString>

#include "ai/choose.h"
#include "game/ports.h"
#include "play/playthrough.h"
