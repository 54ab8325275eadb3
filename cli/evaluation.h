// The trained evaluation, for the commands that search with it.
#pragma once

#include "analysis/evaluator.h"

// The shipped trained evaluation, read when first asked for. Throws CliError
// (a broken installation, kExitInstallation) naming the file and what is
// wrong with it when it is missing or damaged.
const Evaluator& TrainedEvaluation();
