// Text and JSON renderings of a report. The JSON escaper is ours: the answer is small and flat,
// and no library is worth a dependency for it.
#include "ctl/report.h"

#include <cstdio>

namespace ctl {

Report::Field& Report::add(Kind kind, std::string key, std::string label) {
  Field& f = fields_.emplace_back();
  f.kind = kind;
  f.key = std::move(key);
  f.label = std::move(label);
  return f;
}

Report& Report::text(std::string key, std::string label, std::string value) {
  add(Kind::text, std::move(key), std::move(label)).text = std::move(value);
  return *this;
}

Report& Report::number(std::string key, std::string label, long long value) {
  add(Kind::number, std::move(key), std::move(label)).number = value;
  return *this;
}

Report& Report::boolean(std::string key, bool value) {
  add(Kind::boolean, std::move(key), {}).number = value ? 1 : 0;
  return *this;
}

Report& Report::null(std::string key, std::string label) {
  add(Kind::null, std::move(key), std::move(label));
  return *this;
}

Report& Report::object(std::string key, std::string label, Report inner) {
  add(Kind::object, std::move(key), std::move(label)).inner =
      std::make_shared<Report>(std::move(inner));
  return *this;
}

std::string json_quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Report::json() const {
  std::string out = "{";
  for (const Field& f : fields_) {
    if (f.key.empty()) continue;
    if (out.size() > 1) out += ',';
    out += json_quote(f.key) + ':';
    switch (f.kind) {
      case Kind::text:
        out += json_quote(f.text);
        break;
      case Kind::number:
        out += std::to_string(f.number);
        break;
      case Kind::boolean:
        out += f.number ? "true" : "false";
        break;
      case Kind::null:
        out += "null";
        break;
      case Kind::object:
        out += f.inner->json();
        break;
    }
  }
  return out + "}";
}

std::string Report::value_text(const Field& f) const {
  switch (f.kind) {
    case Kind::text:
      return f.text;
    case Kind::number:
      return std::to_string(f.number);
    case Kind::boolean:
      return f.number ? "yes" : "no";
    case Kind::null:
      return "unknown";
    case Kind::object: {
      std::string out;
      for (const Field& g : f.inner->fields_) {
        if (g.label.empty()) continue;
        if (!out.empty()) out += ", ";
        out += g.label + " " + value_text(g);
      }
      return out.empty() ? "none" : out;
    }
  }
  return {};
}

std::string Report::text_lines() const {
  size_t width = 0;
  for (const Field& f : fields_)
    if (f.label.size() > width) width = f.label.size();
  std::string out;
  for (const Field& f : fields_) {
    if (f.label.empty()) continue;
    out += f.label + ":" + std::string(width - f.label.size() + 2, ' ') + value_text(f) + "\n";
  }
  return out;
}

std::string Report::line() const {
  std::string out;
  for (const Field& f : fields_) {
    if (f.label.empty()) continue;
    if (!out.empty()) out += ", ";
    out += f.label + ": " + value_text(f);
  }
  return out;
}

}  // namespace ctl
