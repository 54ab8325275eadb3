/*
 * Copies text byte by byte into a JSON string literal, so UTF-8 sequences pass through unchanged.
 */
#include "present/json.h"

#include <cstdio>

namespace present {

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  // Bytes are compared as unsigned below, since a signed char would make UTF-8 bytes look like
  // control characters.
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') {
      json += '\\';
      json += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
      json += escaped;
    } else {
      json += ch;
    }
  }
  return json + '"';
}

}  // namespace present
