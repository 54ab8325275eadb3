// Measures, for two or more programs side by side, the time from exec to
// the first painted main window and the program's resident memory at that
// moment.
//
//   startup_probe <runs> <label> <title> <program> [<label> <title> <program>]...
//
// Runs the programs in <runs> rounds on the X display in DISPLAY (an Xvfb
// without a window manager), each program once a round, in an order
// shuffled anew each round from a fixed seed: a start can depend on what
// the program before left behind (a sound server still closing its
// streams), so no program may always follow the same other one. A window
// counts as painted when a top-level window with the given title is
// viewable and its client pixel at (2, 258) shows the window colour teal
// (0, 128, 128). The last program is the yardstick. Prints every run, the
// medians, each program's ratios to the yardstick and, with three or more,
// the first program's ratios to each of the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The painted window with this title, or 0.
Window PaintedWindow(Display* d, const std::string& title) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (!XFetchName(d, children[i], &name) || !name) continue;
    const bool match = title == name;
    XFree(name);
    if (!match) continue;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    XImage* image = XGetImage(d, children[i], 2, 258, 1, 1, AllPlanes, ZPixmap);
    if (!image) continue;
    if ((XGetPixel(image, 0, 0) & 0xFFFFFF) == 0x008080) found = children[i];
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return found;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Result {
  double ms;
  long rssKiB;
};

bool RunOnce(Display* d, const std::string& title, const char* program, Result& out) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  bool ok = false;
  for (;;) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (PaintedWindow(d, title)) {
      out = {ms, ResidentKiB(pid)};
      ok = true;
      break;
    }
    int status = 0;
    if (ms > 30000 || waitpid(pid, &status, WNOHANG) == pid) break;
    usleep(500);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSync(d, False);
  usleep(200000);  // let the server forget the window
  return ok;
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Program {
  const char* label;
  const char* title;
  const char* path;
  std::vector<double> ms;
  std::vector<long> rssKiB;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || (argc - 2) % 3 != 0) {
    std::fprintf(stderr,
                 "usage: startup_probe <runs> <label> <title> <program> "
                 "<label> <title> <program> [...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<Program> programs;
  for (int i = 2; i + 2 < argc; i += 3)
    programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}, {}});
  const size_t count = programs.size();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  std::mt19937 random(1);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  for (int i = 0; i < runs; ++i) {
    std::vector<Result> results(count);
    std::shuffle(order.begin(), order.end(), random);
    for (const size_t p : order) {
      if (!RunOnce(d, programs[p].title, programs[p].path, results[p])) {
        std::fprintf(stderr, "run %d: %s never showed its window\n", i + 1, programs[p].label);
        return 1;
      }
    }
    std::printf("run %2d:", i + 1);
    for (size_t p = 0; p < count; ++p) {
      std::printf("   %-8s %7.1f ms %7ld KiB", programs[p].label, results[p].ms, results[p].rssKiB);
      programs[p].ms.push_back(results[p].ms);
      programs[p].rssKiB.push_back(results[p].rssKiB);
    }
    std::printf("\n");
  }
  std::printf("median:");
  for (const Program& p : programs)
    std::printf("   %s %.1f ms, %ld KiB", p.label, Median(p.ms), Median(p.rssKiB));
  std::printf("\n");
  const auto ratios = [](const Program& a, const Program& b) {
    std::printf("ratio %s/%s: time %.2fx, memory %.2fx\n", a.label, b.label,
                Median(a.ms) / Median(b.ms),
                static_cast<double>(Median(a.rssKiB)) / static_cast<double>(Median(b.rssKiB)));
  };
  for (size_t p = 0; p + 1 < count; ++p) ratios(programs[p], programs.back());
  if (count >= 3)
    for (size_t p = 1; p + 1 < count; ++p) ratios(programs[0], programs[p]);
  XCloseDisplay(d);
  return 0;
}
