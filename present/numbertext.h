// The texts a number may be shown as where room is short (a board square, a
// grid cell): in full, then counted in 万, 億 or 兆, the units large numbers
// are read in. A front end measures them in its own font and shows the first
// that fits.
#pragma once

#include <string>
#include <vector>

namespace present {

// value in full first, then, for each of 万 (10^4), 億 (10^8) and 兆 (10^12)
// that value reaches in size, value counted in it (rounded toward zero) with
// its name; UTF-8. Finest first, so the first that fits shows the most.
std::vector<std::string> NumberTexts(long long value);

}  // namespace present
