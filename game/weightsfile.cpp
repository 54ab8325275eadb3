#include "weightsfile.h"

#include "ai/weights.h"
#include "files.h"

bool LoadWeightsFile(const std::string& path, int weights[64]) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  ParseWeights(*text, weights);
  return true;
}

bool SaveWeightsFile(const std::string& path, const int weights[64], std::string* errorText) {
  return WriteFileSafely(path, FormatWeights(weights), errorText);
}
