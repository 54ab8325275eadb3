// The trained evaluation shipped with the game (evaluation.bin), found and
// read once, when a front end first needs it; the game's start-up never reads
// it.
#pragma once

#include <memory>
#include <string>

#include "analysis/patterneval.h"

// The evaluation held by the file at path, read by ReadFileBounded within the
// weight file's size limit, or null and the reason (English, naming the path)
// in error.
std::unique_ptr<PatternEvaluation> LoadEvaluationFile(const std::string& path, std::string& error);

// The shipped evaluation: evaluation.bin beside the running program, else in
// <prefix>/share/ranvel/ (the program being <prefix>/bin/...). The first call
// reads the file; every later call returns the same evaluation, or null with
// the first call's reason in error. Safe to call from several threads.
const PatternEvaluation* ShippedEvaluation(std::string* error = nullptr);

// The name of the shipped file.
inline constexpr const char* kEvaluationFileName = "evaluation.bin";
