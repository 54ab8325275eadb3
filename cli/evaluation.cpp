#include "cli/evaluation.h"

#include <string>

#include "cli/errors.h"
#include "game/evaluationfile.h"

const Evaluator& TrainedEvaluation() {
  std::string error;
  const PatternEvaluation* evaluation = ShippedEvaluation(&error);
  if (!evaluation)
    FailInstallation("the trained evaluation cannot be read: " + error +
                     " (the installation is broken: reinstall the program)");
  return *evaluation;
}
