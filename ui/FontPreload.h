// The system's font configuration, read ahead on a thread of its own.
//
// The first text the window draws makes the toolkit initialise fontconfig:
// it parses every configuration file and maps the font caches, about 8 ms
// of CPU, while the main thread waits. Started before the application object
// connects to the display, the same work runs beside that connection on
// another core; the toolkit then finds the configuration ready.
#pragma once

#include <thread>

class FontPreload {
 public:
  FontPreload();   // starts reading
  ~FontPreload();  // waits for the end
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

  // Waits until the configuration has been read. Call it before the first
  // text is measured or drawn: fontconfig settles two threads reading at
  // once by throwing one result away, which would waste the work.
  void Wait();

 private:
  std::thread thread_;
};
