#include "game/weightsfile.h"

#include "ai/weights.h"
#include "game/files.h"

std::string JapaneseText(const TableVerdict& verdict) {
  const std::string value = std::to_string(verdict.value) + " 個目の値";
  const std::string where = std::to_string(verdict.line) + " 行目の " + value;
  switch (verdict.problem) {
    case TableProblem::None:
      return {};
    case TableProblem::Missing:
      return "値が " + std::to_string(verdict.value - 1) +
             " 個しかありません。評価表には整数が 64 個必要です。";
    case TableProblem::NotInteger:
      return where + "「" + verdict.text + "」が整数ではありません。";
    case TableProblem::OutOfRange:
      return where + "「" + verdict.text + "」が大きすぎます（-2147483648 から 2147483647 まで）。";
    case TableProblem::Utf16:
      return "UTF-16 のテキストです。UTF-8 か ASCII で保存してください。";
  }
  return {};
}

bool LoadWeightsFile(const std::string& path, int weights[64], std::string* errorText) {
  const FileRead file = ReadFileBounded(path, false);
  if (!file.ok()) {
    if (errorText) *errorText = file.unopened ? std::string() : JapaneseText(file.failure);
    return false;
  }
  const TableVerdict verdict = ReadWeightsTable(file.bytes, weights);
  if (!verdict.ok() && errorText) *errorText = JapaneseText(verdict);
  return verdict.ok();
}

bool SaveWeightsFile(const std::string& path, const int weights[64], std::string* errorText) {
  const FileFailure failure = WriteFileSafely(path, FormatWeights(weights));
  if (failure && errorText) *errorText = JapaneseText(failure);
  return !failure;
}
