// Planted offence: the review data reaching up into the command-line tool.
#include "analysis/solver.h"
#include "cli/review.h"
#include "play/playthrough.h"
