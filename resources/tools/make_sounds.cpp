// Writes Ranvel's two sounds into the folder given as the only argument:
//
//   make_sounds <folder>
//
// click.wav is the click compiled into the program ("WAVE1"): a 5,256-byte
// RIFF/WAVE file, 8-bit unsigned mono at 22,050 Hz, 5,130 samples holding two
// decaying tone bursts, and a trailing LIST/INFO chunk naming the software.
// Sok.wav is the short chime installed beside the program for the media
// player bar. Both are committed to resources/; run this again only to
// change them. The output is the same on every run.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// The RIFF header, format chunk and data chunk; extra (a whole chunk) follows
// the data.
std::string Wave(int rate, int bits, const std::string& data, const std::string& extra) {
  const int blockAlign = bits / 8;
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size() + extra.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, static_cast<uint32_t>(rate));
  Put32(s, static_cast<uint32_t>(rate * blockAlign));
  Put16(s, static_cast<uint16_t>(blockAlign));
  Put16(s, static_cast<uint16_t>(bits));
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  s += data;
  s += extra;
  return s;
}

// A small fixed pseudo-random sequence for the idle line's jitter.
uint32_t NextNoise(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 16) & 0x7FFF;
}

std::string Click() {
  constexpr int kRate = 22050, kSamples = 5130;
  constexpr double kPi = 3.14159265358979323846;
  // First burst: about 2.1 kHz from about 4 ms, gone by about 90 ms.
  constexpr int kStart1 = 88;
  constexpr double kFreq1 = 2100.0, kAmp1 = 70.0, kDecay1 = 0.019;
  // Second burst: about 1.1 kHz from about 99 ms, louder, nearly full scale,
  // dying away towards the end of the data.
  constexpr int kStart2 = 2183;
  constexpr double kFreq2 = 1100.0, kAmp2 = 124.0, kDecay2 = 0.030;
  constexpr int kIdle = 123;

  std::string data;
  uint32_t noise = 20240601u;
  for (int i = 0; i < kSamples; ++i) {
    double v = 0.0;
    if (i >= kStart1 && i < kStart2) {
      const double t = (i - kStart1) / static_cast<double>(kRate);
      v += kAmp1 * std::exp(-t / kDecay1) * std::sin(2 * kPi * kFreq1 * t);
    }
    if (i >= kStart2) {
      const double t = (i - kStart2) / static_cast<double>(kRate);
      v += kAmp2 * std::exp(-t / kDecay2) * std::sin(2 * kPi * kFreq2 * t);
    }
    int sample = kIdle + static_cast<int>(std::lround(v));
    // The idle line keeps a little jitter below its level: mostly 123,
    // sometimes 122, rarely 121.
    if (sample == kIdle) {
      const uint32_t n = NextNoise(noise) % 16;
      sample -= (n == 0) ? 2 : (n < 4 ? 1 : 0);
    }
    if (sample < 0) sample = 0;
    if (sample > 255) sample = 255;
    data.push_back(static_cast<char>(sample));
  }

  // LIST chunk of 74 bytes: "INFO" and one ISFT entry of 62 bytes holding
  // the software name, padded with zero bytes.
  std::string info = "INFO";
  info += "ISFT";
  Put32(info, 62);
  std::string name = "Ranvel";
  name.resize(62, '\0');
  info += name;
  std::string list = "LIST";
  Put32(list, static_cast<uint32_t>(info.size()));
  list += info;
  return Wave(kRate, 8, data, list);
}

// A soft two-note chime, 16-bit mono, 0.6 s.
std::string Chime() {
  constexpr int kRate = 22050, kSamples = kRate * 6 / 10;
  constexpr double kPi = 3.14159265358979323846;
  std::string data;
  for (int i = 0; i < kSamples; ++i) {
    const double t = i / static_cast<double>(kRate);
    double v = 0.45 * std::exp(-t / 0.12) * std::sin(2 * kPi * 880.0 * t);
    if (t >= 0.15) {
      const double u = t - 0.15;
      v += 0.45 * std::exp(-u / 0.15) * std::sin(2 * kPi * 1318.5 * u);
    }
    const double fade = std::min(1.0, i / 50.0);  // no click at the start
    Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * fade * 32767.0))));
  }
  return Wave(kRate, 16, data, "");
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sounds <folder>\n";
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const std::string click = Click();
  if (click.size() != 5256) {
    std::cerr << "click.wav came out " << click.size() << " bytes, not 5256\n";
    return 1;
  }
  if (!WriteFile(dir + "click.wav", click) || !WriteFile(dir + "Sok.wav", Chime())) {
    std::cerr << "cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
