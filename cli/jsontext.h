// The JSON of ranvel-cli's --json output. Object members keep the order in
// which they are added (QJsonObject sorts its keys, but the documented
// outputs begin with "to_move" and list a level's values in the order the
// level scans the squares), and the layout is the one the commands have
// always printed: {"key": value, "key": value} and [value, value] on one line.
// Strings and fractional numbers are written by QJsonDocument; whole numbers
// are written exactly, all 64 bits of them (a seed can exceed what a double
// or a qint64 holds).
#pragma once

#include <concepts>
#include <cstddef>
#include <string>

class JsonObject;
class JsonArray;

// One JSON value as text.
class JsonValue {
 public:
  JsonValue(std::nullptr_t);  // null
  // A string. Bytes that are not UTF-8 (a file name in another encoding)
  // become U+FFFD, so that the output stays valid JSON.
  JsonValue(const std::string& s);
  JsonValue(const char* s) : JsonValue(std::string(s)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) JsonValue(T n)
      : text_(std::to_string(n)) {}
  JsonValue(double d);  // precondition: finite
  JsonValue(bool b) : text_(b ? "true" : "false") {}
  JsonValue(const JsonObject& o);
  JsonValue(const JsonArray& a);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class JsonObject {
 public:
  // Appends a member; keys are not checked for repeats.
  JsonObject& Add(const std::string& key, const JsonValue& value);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

class JsonArray {
 public:
  JsonArray& Add(const JsonValue& value);
  std::string Text() const { return "[" + items_ + "]"; }

 private:
  std::string items_;
};

// v rounded to places decimals exactly as printf's "%.*f" rounds it, so that
// --json gives the figure that the text table shows (24.95 for 24.95, 1.5 for
// "1.50"). Precondition: |v| < 1e15.
double Rounded(double v, int places);
