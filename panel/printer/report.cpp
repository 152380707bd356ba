// Text and JSON renderings of a report, and the fields of the link's state. The JSON comes from
// a well-kept library (Debian's nlohmann-json3-dev): its writer escapes what JSON needs, and the
// text it gets is valid UTF-8 already, so nothing is ever replaced or refused on the way out.
#include "panel/printer/report.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "util/text.h"

namespace panel {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (RFC 3629: no overlong forms, no
// surrogates, nothing beyond U+10FFFF), or 0 when there is none.
size_t sequence_at(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size() || b(1) < lo || b(1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(k) < 0x80 || b(k) > 0xBF) return 0;
  return n;
}

const char* const kInkNames[] = {"black", "colour", "cyan", "magenta", "yellow"};

}  // namespace

std::string utf8_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (const size_t n = sequence_at(s, i)) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      const auto c = static_cast<unsigned char>(s[i++]);
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

Report::Field& Report::add(Kind kind, std::string key, std::string label) {
  Field& f = fields_.emplace_back();
  f.kind = kind;
  f.key = utf8_text(key);
  f.label = utf8_text(label);
  return f;
}

Report& Report::text(std::string key, std::string label, std::string_view value) {
  add(Kind::text, std::move(key), std::move(label)).text = utf8_text(value);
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

template <class Json>
Json Report::to_json() const {
  Json j = Json::object();
  for (const Field& f : fields_) {
    if (f.key.empty()) continue;
    switch (f.kind) {
      case Kind::text:
        j[f.key] = f.text;
        break;
      case Kind::number:
        j[f.key] = f.number;
        break;
      case Kind::boolean:
        j[f.key] = f.number != 0;
        break;
      case Kind::null:
        j[f.key] = nullptr;
        break;
      case Kind::object:
        j[f.key] = f.inner->to_json<Json>();
        break;
    }
  }
  return j;
}

std::string Report::json() const {
  // The keys in the order they were added; UTF-8 as it is (the text is valid already, and the
  // replacing handler only stands guard so that the writer never throws).
  return to_json<nlohmann::ordered_json>().dump(-1, ' ', false,
                                                nlohmann::ordered_json::error_handler_t::replace);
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

std::string trimmed(const char* text) {
  return std::string(util::trim(text ? text : "", " "));
}

const char* cartridge_name() {
  switch (INKCOLOR) {
    case 1:
      return "black";
    case 2:
      return "colour";
    default:
      return CARTDETECT ? "none" : nullptr;
  }
}

std::vector<InkReading> ink_readings() {
  if (!INKDETECT) return {};
  const int levels[] = {INKLEVEL_M, INKLEVEL_C, INKLEVEL_CMY.cyan, INKLEVEL_CMY.magenta,
                        INKLEVEL_CMY.yellow};
  std::vector<InkReading> out;
  for (size_t i = 0; i < std::size(kInkNames); ++i) out.push_back({kInkNames[i], levels[i]});
  return out;
}

std::string status_text() {
  const int s = STATUS;
  return s >= 0 && s < 16 ? trimmed(MSG_Printer_Status[s]) : std::string("Unknown");
}

std::string device_id_report_text() {
  std::string bytes;
  for (uint8_t b : device_id_bytes())
    if (b >= 0x20 && b != 0x7F) bytes += char(b);
  return utf8_text(bytes);
}

void add_port(Report& r, int lpt, std::string_view endpoint, bool simulated) {
  r.number("port", "", lpt).text("", "Port", "LPT" + std::to_string(lpt));
  r.text("endpoint", "", endpoint).boolean("simulated", simulated);
  r.text("", "Endpoint", std::string(endpoint) + (simulated ? " (simulated printer)" : ""));
}

void add_status(Report& r) {
  r.number("status", "", STATUS);
  r.text("status_text", "", status_text());
  r.text("", "Status", status_text() + " (" + std::to_string(STATUS) + ")");
  r.boolean("ready", STATUS == 0);
}

void add_ink(Report& r) {
  if (const char* c = cartridge_name())
    r.text("cartridge", "Cartridge", c);
  else
    r.null("cartridge", "Cartridge");
  const int level = INKCOLOR == 1 ? INKLEVEL_M : INKLEVEL_C;
  if (INKDETECT && (INKCOLOR == 1 || INKCOLOR == 2)) {
    r.number("ink_level", "", level);
    r.text("", "Ink level", std::to_string(level) + "/7");
  } else {
    r.null("ink_level", "Ink level");
  }
  // The keys stand even before the levels are known, so that a script finds them all.
  const std::vector<InkReading> levels = ink_readings();
  if (levels.empty()) {
    for (const char* name : kInkNames) r.null(std::string("ink_") + name, "");
    r.null("", "Ink levels");
    return;
  }
  // The text names the four levels of the reply; the lowest colour one is the gauge's alone.
  std::string text;
  for (const InkReading& k : levels) {
    r.number(std::string("ink_") + k.name, "", k.level);
    if (std::string_view(k.name) == "colour") continue;
    text += (text.empty() ? "" : " ") + std::string(k.name) + " " + std::to_string(k.level);
  }
  r.text("", "Ink levels", text);
}

void add_device_id(Report& r) {
  r.text("device_id", "Device ID", device_id_report_text());
}

Report status_report(int lpt, std::string_view endpoint, bool simulated) {
  Report r;
  add_port(r, lpt, endpoint, simulated);
  add_status(r);
  add_ink(r);
  add_device_id(r);
  return r;
}

}  // namespace panel
