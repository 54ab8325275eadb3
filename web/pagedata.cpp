// Writes the page's data module (site/layout.js) at build time: the main
// window's layout (present/layout.h) and the game's enum values by name
// (present/enumnames.h), so that the page builds its window from them at once,
// before the game's module has loaded. Built with emscripten's toolchain and
// run by Node.js (the toolchain's emulator) with the host's files.
//   ranvel_pagedata OUT.js
#include <cstdio>
#include <string>

#include "present/enumnames.h"
#include "present/layout.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ranvel_pagedata OUT.js\n");
    return 2;
  }
  const std::string text =
      "// Generated at build time by web/pagedata.cpp from present/layout.h and\n"
      "// present/enumnames.h: do not edit.\n"
      "export const LAYOUT = " +
      present::LayoutJson() + ";\nexport const ENUMS = " + present::EnumsJson() + ";\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
    std::fprintf(stderr, "ranvel_pagedata: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
