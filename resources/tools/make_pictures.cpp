// Writes the piece pictures, the button glyphs and the application icon of
// Ranvel as XPM files into the folder given as the only argument:
//
//   make_pictures <folder>
//
// The pictures are committed to resources/; run this again only to change
// them. Plain C++ so that it builds without Qt.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// One character per pixel; '.' is transparent.
struct Colour {
  char key;
  const char* rgb;
};
const Colour kPalette[] = {
    {'g', "#00FF00"},  // green
    {'d', "#808080"},  // dark grey
    {'l', "#C0C0C0"},  // light grey
    {'W', "#FFFFFF"},  // white
    {'K', "#000000"},  // black
    {'B', "#0000FF"},  // blue
    {'y', "#FFFF00"},  // yellow
    {'r', "#FF0000"},  // red
    {'o', "#808000"},  // olive
};

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(h, std::string(w, '.')) {}
  int width() const { return w_; }
  int height() const { return h_; }
  char at(int x, int y) const { return px_[y][x]; }
  void set(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[y][x] = c;
  }
  // Writes the picture as an XPM image named name.
  bool Write(const std::string& path, const std::string& name) const {
    std::map<char, const char*> used;
    bool transparent = false;
    for (const auto& row : px_) {
      for (char c : row) {
        if (c == '.') {
          transparent = true;
          continue;
        }
        for (const auto& p : kPalette)
          if (p.key == c) used[c] = p.rgb;
      }
    }
    std::ofstream out(path, std::ios::binary);
    out << "/* XPM */\nstatic const char* " << name << "[] = {\n";
    out << "\"" << w_ << " " << h_ << " " << used.size() + (transparent ? 1 : 0) << " 1\",\n";
    if (transparent) out << "\". c None\",\n";
    for (const auto& [key, rgb] : used) out << "\"" << key << " c " << rgb << "\",\n";
    for (int y = 0; y < h_; ++y) out << "\"" << px_[y] << "\"" << (y + 1 < h_ ? ",\n" : "\n");
    out << "};\n";
    return static_cast<bool>(out);
  }

 private:
  int w_, h_;
  std::vector<std::string> px_;
};

// The pixel centre (x, y) lies inside the ellipse with centre (cx, cy) and
// semi-axes a, b.
bool InEllipse(int x, int y, double cx, double cy, double a, double b) {
  const double dx = (x - cx) / a, dy = (y - cy) / b;
  return dx * dx + dy * dy <= 1.0;
}

void FillEllipse(Picture& p, double cx, double cy, double a, double b, char c) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (InEllipse(x, y, cx, cy, a, b)) p.set(x, y, c);
}

// A one-pixel outline: the pixels inside the ellipse that have a neighbour
// (left, right, above, below) outside it.
void OutlineEllipse(Picture& p, double cx, double cy, double a, double b, char c) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (InEllipse(x, y, cx, cy, a, b) &&
          (!InEllipse(x - 1, y, cx, cy, a, b) || !InEllipse(x + 1, y, cx, cy, a, b) ||
           !InEllipse(x, y - 1, cx, cy, a, b) || !InEllipse(x, y + 1, cx, cy, a, b)))
        p.set(x, y, c);
}

// An empty cell: green field 0..field-1 on both axes, a dark grey line at
// column field and row field.
void Cell(Picture& p, int field) {
  for (int y = 0; y <= field; ++y)
    for (int x = 0; x <= field; ++x) p.set(x, y, (x == field || y == field) ? 'd' : 'g');
}

// The small disc, inside 1..22, with a dark grey shadow along its rim from
// the upper right down the right side and along the bottom.
void SmallDisc(Picture& p, char face) {
  const double c = 11.5, r = 11.0;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 25; ++x) {
      const double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      const double angle = std::atan2(dy, dx) * 180.0 / M_PI;  // y grows downwards
      const bool shaded = angle >= -50.0 && angle <= 140.0;
      const double width = (angle >= 0.0 && angle <= 90.0) ? 2.0 : 1.0;
      p.set(x, y, (shaded && d > r - width) ? 'd' : face);
    }
  }
}

// A disc seen edge-on: the face ellipse and, on one side, a light grey band
// (the disc's edge) up to three pixels wide whose outer rim is dark grey.
void TurningDisc(Picture& p, double cx, double cy, double a, double b, char face, int bandShift) {
  const double bx = cx + bandShift;
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      if (InEllipse(x, y, cx, cy, a, b) || !InEllipse(x, y, bx, cy, a, b)) continue;
      const bool rim = !InEllipse(x - 1, y, bx, cy, a, b) || !InEllipse(x + 1, y, bx, cy, a, b) ||
                       !InEllipse(x, y - 1, bx, cy, a, b) || !InEllipse(x, y + 1, bx, cy, a, b);
      p.set(x, y, rim ? 'd' : 'l');
    }
  }
  FillEllipse(p, cx, cy, a, b, face);
}

// The large disc, inside 1..27, over a light grey copy shifted toward the
// lower right that reaches 29.
void LargeDisc(Picture& p, char face) {
  FillEllipse(p, 16.0, 16.0, 13.5, 13.5, 'l');
  FillEllipse(p, 14.0, 14.0, 13.5, 13.5, face);
}

Picture FromArt(const std::vector<std::string>& art) {
  Picture p(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) p.set(x, y, art[y][x]);
  return p;
}

// The application icon: a piece of green board, four cells each way with
// dark grey grid lines, and the four opening discs in the middle.
Picture Icon() {
  Picture p(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) p.set(x, y, (x % 8 == 7 || y % 8 == 7) ? 'd' : 'g');
  const struct {
    int col, row;
    char face;
  } discs[] = {{1, 1, 'W'}, {2, 1, 'K'}, {1, 2, 'K'}, {2, 2, 'W'}};
  for (const auto& d : discs) FillEllipse(p, d.col * 8 + 3.0, d.row * 8 + 3.0, 3.2, 3.2, d.face);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_pictures <folder>\n";
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  std::vector<std::pair<std::string, Picture>> out;

  // Small set: 32 x 32, opaque only in the top-left 25 x 25.
  {
    Picture green(32, 32), white(32, 32), black(32, 32), wb(32, 32), bw(32, 32), h(32, 32),
        w(32, 32), b(32, 32);
    for (Picture* p : {&green, &white, &black, &wb, &bw, &h}) Cell(*p, 24);
    SmallDisc(white, 'W');
    SmallDisc(black, 'K');
    TurningDisc(wb, 12.0, 11.5, 6.5, 11.0, 'W', -3);
    TurningDisc(bw, 11.0, 11.5, 6.5, 11.0, 'K', +3);
    OutlineEllipse(h, 11.5, 11.5, 12.0, 12.0, 'B');
    SmallDisc(w, 'W');
    SmallDisc(b, 'K');
    out.insert(out.end(), {{"green", green},
                           {"white", white},
                           {"black", black},
                           {"wb", wb},
                           {"bw", bw},
                           {"h", h},
                           {"w", w},
                           {"b", b}});
  }
  // Large set: 32 x 32, opaque only in the top-left 31 x 31.
  {
    Picture green(32, 32), white(32, 32), black(32, 32), wb(32, 32), bw(32, 32), h(32, 32),
        w(32, 32), b(32, 32);
    for (Picture* p : {&green, &white, &black, &wb, &bw, &h}) Cell(*p, 30);
    LargeDisc(white, 'W');
    LargeDisc(black, 'K');
    TurningDisc(wb, 14.0, 14.5, 7.5, 14.0, 'W', -3);
    TurningDisc(bw, 12.0, 14.5, 7.5, 14.0, 'K', +3);
    OutlineEllipse(h, 14.5, 14.5, 13.53, 13.53, 'B');
    LargeDisc(w, 'W');
    LargeDisc(b, 'K');
    out.insert(out.end(), {{"green1", green},
                           {"white1", white},
                           {"black1", black},
                           {"wb1", wb},
                           {"bw1", bw},
                           {"h1", h},
                           {"w1", w},
                           {"b1", b}});
  }
  // Log buttons, 16 x 15: an open folder under a small arrow, a floppy disk.
  out.emplace_back("logopen", FromArt({
                                  "................",
                                  "..........KKK...",
                                  ".........K...K.K",
                                  "..............KK",
                                  ".KKK.........KKK",
                                  "KyyyK...........",
                                  "KyoyoKKKKKKK....",
                                  "KoyoyoyoyoyK....",
                                  "KyoyKKKKKKKKKKK.",
                                  "KoyKyyyyyyyyyyK.",
                                  "KyKyyyyyyyyyyK..",
                                  "KKyyyyyyyyyyK...",
                                  "KKKKKKKKKKKK....",
                                  "................",
                                  "................",
                              }));
  out.emplace_back("logsave", FromArt({
                                  ".KKKKKKKKKKKKKK.",
                                  ".KoKllllllllKoK.",
                                  ".KoKllllllllKoK.",
                                  ".KoKllllllllKoK.",
                                  ".KoKllllllllKoK.",
                                  ".KoKllllllllKoK.",
                                  ".KooKKKKKKKKooK.",
                                  ".KooooooooooooK.",
                                  ".KooKKKKKKKKooK.",
                                  ".KooKKKllKKKooK.",
                                  ".KooKKKllKKKooK.",
                                  ".KooKKKllKKKooK.",
                                  "..KKKKKKKKKKKKK.",
                                  "................",
                                  "................",
                              }));
  // Help, 13 x 13: a yellow question mark shaded red on a bright green
  // square; the bottom row and the right column are transparent.
  out.emplace_back("help", FromArt({
                               "gggggggggggg.",
                               "ggggyyyyyggg.",
                               "gggyyrrryyrg.",
                               "gggyyrggyyrg.",
                               "ggggrrggyyrg.",
                               "gggggggyyrrg.",
                               "ggggggyyrrgg.",
                               "gggggyyrrggg.",
                               "gggggyyrgggg.",
                               "ggggggrrgggg.",
                               "gggggyyrgggg.",
                               "gggggyyrgggg.",
                               ".............",
                           }));
  out.emplace_back("ranvel", Icon());

  for (const auto& [name, picture] : out) {
    if (!picture.Write(dir + name + ".xpm", name)) {
      std::cerr << "cannot write " << dir << name << ".xpm\n";
      return 1;
    }
  }
  return 0;
}
