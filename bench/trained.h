// The trained evaluation for the benchmarks: the file RANVEL_EVALUATION
// names, else the shipped resources/evaluation.bin of the source tree
// (RANVEL_SOURCE_DIR, defined by the benchmark's build). A file that can't be
// read ends the program with its reason.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/patterneval.h"
#include "game/evaluationfile.h"

inline const PatternEvaluation& Trained() {
  static const std::unique_ptr<PatternEvaluation> evaluation = [] {
    const char* named = std::getenv("RANVEL_EVALUATION");
    std::string error;
    auto e =
        LoadEvaluationFile(named ? named : RANVEL_SOURCE_DIR "/resources/evaluation.bin", error);
    if (!e) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    return e;
  }();
  return *evaluation;
}
