// Measures, for two programs side by side, the time from exec to the first
// painted main window and the program's resident memory at that moment.
//
//   startup_probe <runs> <title A> <program A> <title B> <program B>
//
// Runs A and B alternately, <runs> times each, on the X display in DISPLAY
// (an Xvfb without a window manager). A window counts as painted when a
// top-level window with the given title is viewable and its client pixel at
// (2, 258) shows the window colour teal (0, 128, 128). Prints every run, the
// medians, and the ratios A / B.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: startup_probe <runs> <title A> <program A> <title B> <program B>\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  std::vector<double> msA, msB;
  std::vector<long> rssA, rssB;
  for (int i = 0; i < runs; ++i) {
    Result a{}, b{};
    if (!RunOnce(d, argv[2], argv[3], a) || !RunOnce(d, argv[4], argv[5], b)) {
      std::fprintf(stderr, "run %d: a window never showed\n", i + 1);
      return 1;
    }
    std::printf("run %2d: %-8s %7.1f ms %7ld KiB   %-8s %7.1f ms %7ld KiB\n", i + 1, argv[2], a.ms,
                a.rssKiB, argv[4], b.ms, b.rssKiB);
    msA.push_back(a.ms);
    msB.push_back(b.ms);
    rssA.push_back(a.rssKiB);
    rssB.push_back(b.rssKiB);
  }
  const double tA = Median(msA), tB = Median(msB);
  const long mA = Median(rssA), mB = Median(rssB);
  std::printf("median: %s %.1f ms, %ld KiB; %s %.1f ms, %ld KiB\n", argv[2], tA, mA, argv[4], tB,
              mB);
  std::printf("ratio %s/%s: time %.2fx, memory %.2fx\n", argv[2], argv[4], tA / tB,
              static_cast<double>(mA) / static_cast<double>(mB));
  XCloseDisplay(d);
  return 0;
}
