// The state and fault words: one a line, "key value" or "key = value".
#include <charconv>
#include <cstdio>

#include "sim/engine.h"

namespace sim {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string_view next_token(std::string_view* s) {
  *s = trim(*s);
  size_t end = s->find_first_of(" \t");
  std::string_view t = s->substr(0, end);
  s->remove_prefix(end == std::string_view::npos ? s->size() : end);
  *s = trim(*s);
  return t;
}

bool number(std::string_view t, int base, int lo, int hi, int* out) {
  if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "on"/"off" (or "in"/"out" for paper) into *flag; false for anything else.
bool switch_word(std::string_view arg, std::string_view yes, std::string_view no, bool* flag) {
  if (arg == yes) return *flag = true, true;
  if (arg == no) return *flag = false, true;
  return false;
}

const char* cartridge_word(Cartridge c) {
  return c == Cartridge::none ? "none" : c == Cartridge::black ? "black" : "colour";
}

}  // namespace

bool Engine::control(std::string_view words, std::string* reply) {
  std::string out;
  bool ok = true;
  while (ok && !words.empty()) {
    size_t nl = words.find('\n');
    std::string_view line = trim(words.substr(0, nl));
    words.remove_prefix(nl == std::string_view::npos ? words.size() : nl + 1);
    if (line.empty() || line[0] == '#') continue;
    std::string answer;
    ok = word(line, &answer);
    if (!answer.empty()) {
      if (!out.empty()) out += '\n';
      out += answer;
    }
  }
  if (reply) *reply = out;
  return ok;
}

// A fault went away: say what the printer is now, once it can talk again.
void Engine::fault_cleared() {
  if (cond_.port_error || cond_.offline || cond_.not_ready || cond_.busy) return;
  Bytes fault = fault_packet();
  queue_packet(fault.empty() ? ready_packet() : std::move(fault));
}

bool Engine::word(std::string_view line, std::string* reply) {
  // The key ends at a blank or "=", and an "=" after it is dropped ([sim] section lines).
  size_t kend = line.find_first_of(" \t=");
  std::string_view key = line.substr(0, kend);
  std::string_view rest = kend == std::string_view::npos ? std::string_view{} : line.substr(kend);
  rest = trim(rest);
  if (!rest.empty() && rest[0] == '=') rest = trim(rest.substr(1));
  // "paper-out", "jam-on", "not-ready-off": a switch word joined to its key.
  if (rest.empty()) {
    for (std::string_view state : {"out", "in", "on", "off"}) {
      size_t cut = key.size() > state.size() ? key.size() - state.size() - 1 : 0;
      if (cut > 0 && key[cut] == '-' && key.substr(cut + 1) == state)
        return word(std::string(key.substr(0, cut)) + " " + std::string(state), reply);
    }
  }
  const std::string_view full = rest;
  std::string_view arg = next_token(&rest);
  const bool one_arg = rest.empty();
  auto bad = [&](const char* usage) {
    *reply = std::string("usage: ") + usage;
    return false;
  };

  bool flag = false;
  if (key == "paper") {
    if (!one_arg || !switch_word(arg, "out", "in", &flag)) return bad("paper in|out");
    cond_.paper_out = flag;
  } else if (key == "jam") {
    if (!one_arg || !switch_word(arg, "on", "off", &flag)) return bad("jam on|off");
    const bool was = cond_.jam;
    cond_.jam = flag;
    if (flag && !was) queue_packet(jam_packet());
    if (!flag && was) fault_cleared();
  } else if (key == "offline" || key == "busy" || key == "not-ready" || key == "port-error") {
    bool* target = key == "offline"     ? &cond_.offline
                   : key == "busy"      ? &cond_.busy
                   : key == "not-ready" ? &cond_.not_ready
                                        : &cond_.port_error;
    if (!one_arg || !switch_word(arg, "on", "off", &flag)) {
      *reply = "usage: " + std::string(key) + " on|off";
      return false;
    }
    const bool was = *target;
    *target = flag;
    if (!flag && was) fault_cleared();
  } else if (key == "error") {
    int v = 0;
    if (one_arg && arg == "clear") {
      cond_.error = -1;
      fault_cleared();
    } else if (one_arg && number(arg, 16, 0, 0xFF, &v)) {
      cond_.error = v;
      queue_packet(error_packet(static_cast<uint8_t>(v)));
    } else {
      return bad("error <hex byte>|clear");
    }
  } else if (key == "cartridge") {
    if (!one_arg) return bad("cartridge none|black|colour");
    if (arg == "none") {
      cond_.cartridge = Cartridge::none;
      queue_packet(error_packet(0x04));
    } else if (arg == "black" || arg == "colour" || arg == "color") {
      cond_.cartridge = arg == "black" ? Cartridge::black : Cartridge::colour;
      fault_cleared();
    } else {
      return bad("cartridge none|black|colour");
    }
  } else if (key == "ink") {
    int v[4] = {0, 0, 0, 0};
    int n = 0;
    for (std::string_view t = arg; !t.empty() && n < 5; t = next_token(&rest), ++n)
      if (n == 4 || !number(t, 10, 0, 255, &v[n]))
        return bad("ink <black> [<cyan> <magenta> <yellow>] (0-255)");
    if (n != 1 && n != 4) return bad("ink <black> [<cyan> <magenta> <yellow>] (0-255)");
    for (int i = 0; i < n; ++i) cond_.ink[i] = static_cast<uint8_t>(v[i]);
    fault_cleared();
  } else if (key == "reply") {
    int n = 0;
    if (one_arg && arg == "normal") {
      cond_.reply = ReplyMode::normal;
    } else if (one_arg && arg == "none") {
      cond_.reply = ReplyMode::none;
    } else if (one_arg && arg == "short") {
      cond_.reply = ReplyMode::shortened;
    } else if (one_arg && arg == "garbled") {
      cond_.reply = ReplyMode::garbled;
    } else if (arg == "late" && number(next_token(&rest), 10, 1, 1000000, &n) && rest.empty()) {
      cond_.reply = ReplyMode::late;
      cond_.late_reads = n;
    } else {
      return bad("reply normal|none|late <n>|short|garbled");
    }
  } else if (key == "mute") {
    if (!one_arg || (arg != "none" && arg != "status-reports" && arg != "cartridge" &&
                     arg != "ink" && arg != "options"))
      return bad("mute status-reports|cartridge|ink|options|none");
    cond_.muted = arg == "none" ? std::string() : std::string(arg);
  } else if (key == "id") {
    if (full.empty()) return bad("id default|<text>");
    if (full.size() > 4000) {
      *reply = "device ID text too long (at most 4000 bytes)";
      return false;
    }
    cond_.custom_id = full != "default";
    cond_.id_text = cond_.custom_id ? std::string(full) : std::string();
  } else if (key == "power-cycle" && full.empty()) {
    power_on();
  } else if (key == "reset" && full.empty()) {
    cond_ = Conditions{};
    received_.clear();
    power_on();
  } else if (key == "seed") {
    int v = 0;
    if (!one_arg || !number(arg, 10, 1, 0x7FFFFFFF, &v)) return bad("seed <number>");
    seed_ = random_ = static_cast<uint32_t>(v);
  } else if (key == "status" && full.empty()) {
    *reply = status_text();
  } else if (key == "jobs" && full.empty()) {
    for (const Job& j : spool_.jobs()) {
      if (!reply->empty()) *reply += '\n';
      *reply += j.kind + " " + std::to_string(j.content.size()) + " bytes" +
                (j.file.empty() ? "" : " " + j.file);
    }
  } else {
    *reply = "unknown printer word: " + std::string(line.substr(0, 80));
    return false;
  }
  return true;
}

std::string Engine::status_text() const {
  const Conditions& c = cond_;
  const PrinterSettings& s = settings_;
  auto onoff = [](bool b) { return b ? "on" : "off"; };
  char buf[512];
  std::string out;
  std::snprintf(buf, sizeof buf,
                "paper %s\njam %s\noffline %s\nbusy %s\nnot-ready %s\nport-error %s\n",
                c.paper_out ? "out" : "in", onoff(c.jam), onoff(c.offline), onoff(c.busy),
                onoff(c.not_ready), onoff(c.port_error));
  out += buf;
  if (c.error >= 0)
    std::snprintf(buf, sizeof buf, "error %02X\n", c.error);
  else
    std::snprintf(buf, sizeof buf, "error clear\n");
  out += buf;
  std::snprintf(buf, sizeof buf, "cartridge %s\nink %u %u %u %u\n", cartridge_word(c.cartridge),
                c.ink[0], c.ink[1], c.ink[2], c.ink[3]);
  out += buf;
  static const char* const kReply[] = {"normal", "none", "late", "short", "garbled"};
  out += "reply ";
  out += kReply[static_cast<int>(c.reply)];
  if (c.reply == ReplyMode::late) out.append(" ").append(std::to_string(c.late_reads));
  out.append("\nmute ").append(c.muted.empty() ? "none" : c.muted);
  out.append("\nid ").append(c.custom_id ? c.id_text : "default").append("\n");
  std::snprintf(buf, sizeof buf,
                "hex-mode %s\nqueued %zu\njobs %d\n"
                "settings quality %02X direction %02X paper %02X top-margin %02X transparency "
                "%02X pitch %02X typeface %04X orientation %02X autowrap %02X cr-definition %02X "
                "symbol-set %04X lines %u ink-saver %02X %02X factory %u alignment %u %u",
                onoff(hex_mode_), queued(), spool_.printed(), s.quality, s.direction, s.paper,
                s.tof, s.transparency, s.pitch, s.typeface, s.orientation, s.autowrap, s.crdef,
                s.symbol_set, s.lines, s.inksaver_mono, s.inksaver_colour, s.factory_region,
                s.pattern_black, s.pattern_colour);
  out += buf;
  if (!spool_.error().empty()) out += "\noutput-error " + spool_.error();
  return out;
}

}  // namespace sim
