// Planted offences: the game flow using Qt, and climbing out of game/.
#include <QString>

#include "../ui/Unit1.h"
#include "ai/choose.h"
