// What the printer does with the commands it receives on either road.
#include <cstdio>

#include "sim/engine.h"
#include "sim/pages.h"

namespace sim {
namespace {

bool starts(std::span<const uint8_t> p, std::initializer_list<uint8_t> prefix) {
  if (p.size() < prefix.size()) return false;
  size_t i = 0;
  for (uint8_t b : prefix)
    if (p[i++] != b) return false;
  return true;
}

bool equals(std::span<const uint8_t> p, std::initializer_list<uint8_t> bytes) {
  return p.size() == bytes.size() && starts(p, bytes);
}

std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

}  // namespace

void Engine::log(Path path, std::span<const uint8_t> raw, std::string what) {
  received_.push_back(Received{path, Bytes(raw.begin(), raw.end()), std::move(what)});
  while (received_.size() > kKeptCommands) received_.pop_front();
}

// Commands are out of band: a text job that was printing ends before one is obeyed.
void Engine::on_packet(Path path, std::span<const uint8_t> raw) {
  if (const Job* j = spool_.open_job(); j && j->kind == "text") spool_.end();
  std::span<const uint8_t> p = raw.subspan(3);
  std::string what = "unknown";
  if (p[0] == 0x50)
    on_query(p, &what);
  else if (starts(p, {0x40, 0xE0, 0xE7, 0x01}))
    on_setting(p, &what);
  else
    on_job(p, &what);
  log(path, raw, std::move(what));
  keep();  // the only way the port changes what the printer keeps, with ESC [ K below
}

// A5 00 LL 40 E0 E7 01 p1 p2 value: one value byte when LL is 07, two (high first) when 08.
void Engine::on_setting(std::span<const uint8_t> p, std::string* what) {
  if (p.size() != 7 && p.size() != 8) return;
  const bool wide = p.size() == 8;
  const unsigned param = p[4] << 8 | p[5];
  const unsigned v = wide ? (p[6] << 8 | p[7]) : p[6];
  const uint8_t v8 = static_cast<uint8_t>(v);
  if (wide != (param == 0x0503 || param == 0x0507 || param == 0x0052)) return;
  PrinterSettings& s = settings_;
  const char* name = nullptr;
  switch (param) {
    case 0x0500:
      name = "quality", s.quality = v8;
      break;
    case 0x0301:
      name = "direction", s.direction = v8;
      break;
    case 0x0031:
      name = "paper", s.paper = v8;
      break;
    case 0x0501:
      name = "top-margin", s.tof = v8;
      break;
    case 0x0504:
      name = "ink-saver-black", s.inksaver_mono = v8;
      break;
    case 0x0505:
      name = "ink-saver-colour", s.inksaver_colour = v8;
      break;
    case 0x0506:
      name = "transparency", s.transparency = v8;
      break;
    case 0x0037:
      name = "orientation", s.orientation = v8;
      break;
    case 0x0502:
      name = "autowrap", s.autowrap = v8;
      break;
    case 0x0060:
      name = "cr-definition", s.crdef = v8;
      break;
    case 0x006A:
      name = "pitch", s.pitch = v8;
      break;
    case 0x0503:
      name = "typeface", s.typeface = static_cast<uint16_t>(v);
      break;
    case 0x0507:
      name = "lines", s.lines = static_cast<uint16_t>(v);
      break;
    case 0x0052:
      for (const SymbolSet& set : kSymbolSets) {
        if (set.pcl_id == v) {
          s.symbol_set = set.own_code;
          name = "symbol-set";
        }
      }
      if (!name) return;  // a symbol set this printer does not have
      break;
    case 0x0508:
      if (v != 0xFF) return;
      spool_.print(
          "self-test",
          self_test_page(s, cond_, cond_.custom_id ? cond_.id_text : default_device_id_text()));
      *what = "self-test";
      return;
    default:
      return;
  }
  *what = std::string("setting ") + name + " " + hex(v, wide ? 4 : 2);
}

void Engine::on_query(std::span<const uint8_t> p, std::string* what) {
  Bytes answer;
  const char* name = nullptr;
  if (equals(p, {0x50, 0x03, 0x03, 0x01, 0x0F, 0x0F})) {
    name = "status-reports";
    answer = selection_reply();
  } else if (equals(p, {0x50, 0x04, 0x0A})) {
    name = "cartridge";
    answer = cartridge_reply(cond_.cartridge);
  } else if (equals(p, {0x50, 0x04, 0x0C, 0x00})) {
    name = "ink";
    answer = ink_reply(cond_.ink);
  } else if (equals(p, {0x50, 0xE0, 0xE7, 0xEE})) {
    name = "options";
    answer = options_reply(settings_);
  } else {
    return;
  }
  *what = std::string("query ") + name;
  if (cond_.muted != name) reply(std::move(answer));
}

void Engine::on_job(std::span<const uint8_t> p, std::string* what) {
  if (equals(p, {0x40, 0xE0, 0x0D, 0x01})) {
    *what = "clean";
  } else if (equals(p, {0x40, 0xE0, 0x0B, 0x01, 0x00, 0x01})) {
    *what = "alignment black";
    spool_.print("alignment-black", alignment_page(false));
  } else if (equals(p, {0x40, 0xE0, 0x0B, 0x01, 0x00, 0x02})) {
    *what = "alignment colour";
    spool_.print("alignment-colour", alignment_page(true));
  } else if (starts(p, {0x40, 0xE0, 0x0B, 0x04, 0x00, 0x00}) && p.size() == 8 && p[6] <= 1 &&
             p[7] >= 1 && p[7] <= 5) {
    (p[6] ? settings_.pattern_colour : settings_.pattern_black) = p[7];
    *what = std::string("pattern ") + (p[6] ? "colour " : "black ") + hex(p[7], 2);
  } else if (equals(p, {0x40, 0xE0, 0x09, 0x01, 0x01})) {
    *what = "ink-reset black";
    cond_.ink[0] = 7;
  } else if (equals(p, {0x40, 0xE0, 0x09, 0x03, 0x02, 0x03, 0x04})) {
    *what = "ink-reset colour";
    cond_.ink[1] = cond_.ink[2] = cond_.ink[3] = 7;
  }
}

// ESC [ K count body: the defaults and the hex print mode.
void Engine::on_esc_k(Path path, std::span<const uint8_t> raw, size_t count) {
  if (const Job* j = spool_.open_job(); j && j->kind == "text") spool_.end();
  std::span<const uint8_t> body = raw.subspan(5);
  std::string what = "unknown";
  if (count == 6 && starts(body, {0xFF, 0xBA, 0x00, 0x00, 0x00}) &&
      (body[5] == 0xA0 || body[5] == 0xB0)) {
    const uint8_t region = body[5] == 0xA0;
    settings_ = PrinterSettings{};
    settings_.factory_region = region;
    if (region) settings_.paper = 0x1A;  // A4
    what = std::string("factory-default ") + hex(body[5], 2);
  } else if (count == 1 && body[0] == 0x06) {
    const PrinterSettings kept = settings_;
    settings_ = PrinterSettings{};
    settings_.factory_region = kept.factory_region;
    settings_.pattern_black = kept.pattern_black;
    settings_.pattern_colour = kept.pattern_colour;
    what = "user-default";
  } else if (count == 3 && equals(body, {0x00, 0xBA, 0x05})) {
    what = "hex-mode";
    spool_.end();
    hex_mode_ = true;
    hex_count_ = 0;
  }
  log(path, raw, std::move(what));
  keep();
}

// Plain data prints as a text job, which a form feed ends.
void Engine::on_data(uint8_t b) {
  const char c = static_cast<char>(b);
  spool_.append("text", std::string_view(&c, 1));
  if (b == 0x0C) spool_.end();
}

// Sixteen bytes a line, each line led by its offset, so the file can grow a byte at a time.
void Engine::hex_dump(uint8_t b) {
  std::string s;
  if (hex_count_ % 16 == 0) s = hex(static_cast<unsigned>(hex_count_), 8) + ":";
  s += ' ';
  s += hex(b, 2);
  if (hex_count_ % 16 == 15) s += "\n";
  ++hex_count_;
  spool_.append("hex", s);
}

}  // namespace sim
