#include "cli/jsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cstdio>
#include <cstdlib>

namespace {

// v as QJsonDocument writes it. A document holds only an object or an array,
// so v is written as the one element of an array whose brackets are dropped.
std::string Written(const QJsonValue& v) {
  const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
  return a.sliced(1, a.size() - 2).toStdString();
}

}  // namespace

JsonValue::JsonValue(std::nullptr_t) : text_("null") {}
JsonValue::JsonValue(const std::string& s) : text_(Written(QString::fromStdString(s))) {}
JsonValue::JsonValue(double d) : text_(Written(d)) {}
JsonValue::JsonValue(const JsonObject& o) : text_(o.Text()) {}
JsonValue::JsonValue(const JsonArray& a) : text_(a.Text()) {}

JsonObject& JsonObject::Add(const std::string& key, const JsonValue& value) {
  if (!members_.empty()) members_ += ", ";
  members_ += JsonValue(key).Text() + ": " + value.Text();
  return *this;
}

JsonArray& JsonArray::Add(const JsonValue& value) {
  if (!items_.empty()) items_ += ", ";
  items_ += value.Text();
  return *this;
}

double Rounded(double v, int places) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return std::strtod(buf, nullptr);
}
