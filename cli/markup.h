// Text placed in the HTML pages and SVG pictures that the commands write.
#pragma once

#include <string>

// s with &, <, >, " and ' written as character references: safe as the text
// of an HTML or SVG element and as an attribute value in either quotes.
std::string EscapeMarkup(const std::string& s);
