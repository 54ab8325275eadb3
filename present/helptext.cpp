/*
 * Picks one edition's lines out of a marked source in a single pass, the current block deciding
 * whether a line is kept; the built-in text goes through the same function as any other source.
 */
#include "present/helptext.h"

namespace present {

namespace {

// resources/help.txt's bytes (cmake/embed_text.cmake).
constexpr unsigned char kHelpSource[] = {
#include "helpsource.inc"
};

}  // namespace

std::string HelpText(std::string_view source, Edition edition) {
  enum class Block { both, window, page } block = Block::both;
  std::string text;
  bool first = true;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(start, end - start);
    start = end + 1;
    // A marker must be the whole line: with a trailing space it would be ordinary text.
    if (line == "#window") {
      block = Block::window;
    } else if (line == "#page") {
      block = Block::page;
    } else if (line == "#end") {
      block = Block::both;
    } else if (block == Block::both || (block == Block::window) == (edition == Edition::window)) {
      // Tests first rather than an empty text, so that a blank opening line keeps its newline.
      if (!first) text += '\n';
      text += line;
      first = false;
    }
  }
  return text;
}

std::string HelpText(Edition edition) {
  return HelpText(std::string_view(reinterpret_cast<const char*>(kHelpSource), sizeof kHelpSource),
                  edition);
}

}  // namespace present
