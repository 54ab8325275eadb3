#include "present/numbertext.h"

namespace present {

std::vector<std::string> NumberTexts(long long value) {
  std::vector<std::string> texts = {std::to_string(value)};
  // The size as unsigned, so that the smallest long long has one too.
  const unsigned long long size = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
  const struct {
    long long unit;
    const char* name;
  } units[] = {{10000LL, "万"}, {100000000LL, "億"}, {1000000000000LL, "兆"}};
  for (const auto& u : units)
    if (size >= static_cast<unsigned long long>(u.unit))
      texts.push_back(std::to_string(value / u.unit) + u.name);
  return texts;
}

}  // namespace present
