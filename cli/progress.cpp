#include "cli/progress.h"

#include <cstdio>

ProgressBar::ProgressBar(long long total, const std::string& unit)
    : total_(total), unit_(unit.empty() ? unit : " " + unit) {}

void ProgressBar::Update(long long done) {
  const int percent = static_cast<int>(done * 100 / total_);
  if (percent == shown_) return;
  shown_ = percent;
  const int width = 40;
  const int filled = static_cast<int>(done * width / total_);
  std::fprintf(stderr, "\r[%s%s] %lld/%lld%s", std::string(filled, '#').c_str(),
               std::string(width - filled, ' ').c_str(), done, total_, unit_.c_str());
  if (done == total_)
    std::fprintf(stderr, "\r%*s\r", width + 40 + static_cast<int>(unit_.size()), "");
  std::fflush(stderr);
}
