// The help window's text ("説明"), one source for the window and the page.
//
// resources/help.txt holds it, compiled into the program as it is. Lines
// between "#window" and "#end" are the window's alone, lines between "#page"
// and "#end" the page's alone; every other line is both editions'.
#pragma once

#include <string>
#include <string_view>

namespace present {

enum class Edition { window, page };

// The help text of edition: its lines of resources/help.txt joined by
// newlines, without a newline after the last.
std::string HelpText(Edition edition);

// The same selection from any source text of that form (the tests' own).
std::string HelpText(std::string_view source, Edition edition);

}  // namespace present
