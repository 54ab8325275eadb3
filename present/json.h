// Text written as a JSON string, for the data the page receives from the
// game's module.
#pragma once

#include <string>
#include <string_view>

namespace present {

// text (UTF-8) in double quotes, with quotes, backslashes and control
// characters escaped.
std::string JsonString(std::string_view text);

}  // namespace present
