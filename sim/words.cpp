// The state and fault words: one a line, "key value" or "key = value"; one table names them all,
// with what each takes and its handler.
#include <charconv>
#include <cstdio>

#include "sim/engine.h"
#include "util/text.h"

namespace sim {
namespace {

std::string_view next_token(std::string_view* s) {
  *s = util::trim(*s);
  size_t end = s->find_first_of(" \t");
  std::string_view t = s->substr(0, end);
  s->remove_prefix(end == std::string_view::npos ? s->size() : end);
  *s = util::trim(*s);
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
    std::string_view line = util::trim(words.substr(0, nl));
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
  keep();
  return ok;
}

// A fault went away: say what the printer is now, once it can talk again.
void Engine::fault_cleared() {
  if (cond_.port_error || cond_.offline || cond_.not_ready || cond_.busy) return;
  Bytes fault = fault_packet();
  queue_packet(fault.empty() ? ready_packet() : std::move(fault));
}

// The words, a row each: the key, what it takes (its usage after the key; "" for a word that
// takes nothing and is unknown with anything after it) and its handler. A handler that refuses
// its arguments returns false; unless it said why in *reply, the usage is the answer.
class Engine::Words {
 public:
  // What follows the key.
  struct Args {
    std::string_view full;  // all of it
    std::string_view arg;   // its first token
    std::string_view rest;  // what follows that token; a handler may take more tokens from it
    bool one_arg = false;   // nothing follows the first token

    // A switch word's state: the one token is yes or no.
    bool state(std::string_view yes, std::string_view no, bool* flag) const {
      return one_arg && switch_word(arg, yes, no, flag);
    }
  };
  struct Row {
    std::string_view key;
    std::string_view takes;
    bool (*run)(Engine& e, Args& a, std::string* reply);
  };

  static const Row* find(std::string_view key);

 private:
  static bool paper(Engine& e, Args& a, std::string*) {
    return a.state("out", "in", &e.cond_.paper_out);
  }

  static bool jam(Engine& e, Args& a, std::string*) {
    const bool was = e.cond_.jam;
    if (!a.state("on", "off", &e.cond_.jam)) return false;
    if (e.cond_.jam && !was) e.queue_packet(jam_packet());
    if (!e.cond_.jam && was) e.fault_cleared();
    return true;
  }

  // offline, busy, not-ready, port-error.
  template <bool Conditions::*Fault>
  static bool fault(Engine& e, Args& a, std::string*) {
    bool& on = e.cond_.*Fault;
    const bool was = on;
    if (!a.state("on", "off", &on)) return false;
    if (!on && was) e.fault_cleared();
    return true;
  }

  static bool error(Engine& e, Args& a, std::string*) {
    int v = 0;
    if (a.one_arg && a.arg == "clear") {
      e.cond_.error = -1;
      e.fault_cleared();
    } else if (a.one_arg && number(a.arg, 16, 0, 0xFF, &v)) {
      e.cond_.error = v;
      e.queue_packet(error_packet(static_cast<uint8_t>(v)));
    } else {
      return false;
    }
    return true;
  }

  static bool cartridge(Engine& e, Args& a, std::string*) {
    if (!a.one_arg) return false;
    if (a.arg == "none") {
      e.cond_.cartridge = Cartridge::none;
      e.queue_packet(error_packet(0x04));
    } else if (a.arg == "black" || a.arg == "colour" || a.arg == "color") {
      e.cond_.cartridge = a.arg == "black" ? Cartridge::black : Cartridge::colour;
      e.fault_cleared();
    } else {
      return false;
    }
    return true;
  }

  static bool ink(Engine& e, Args& a, std::string*) {
    int v[4] = {0, 0, 0, 0};
    int n = 0;
    for (std::string_view t = a.arg; !t.empty() && n < 5; t = next_token(&a.rest), ++n)
      if (n == 4 || !number(t, 10, 0, 255, &v[n])) return false;
    if (n != 1 && n != 4) return false;
    for (int i = 0; i < n; ++i) e.cond_.ink[i] = static_cast<uint8_t>(v[i]);
    e.fault_cleared();
    return true;
  }

  static bool reply(Engine& e, Args& a, std::string*) {
    int n = 0;
    if (a.one_arg && a.arg == "normal") {
      e.cond_.reply = ReplyMode::normal;
    } else if (a.one_arg && a.arg == "none") {
      e.cond_.reply = ReplyMode::none;
    } else if (a.one_arg && a.arg == "short") {
      e.cond_.reply = ReplyMode::shortened;
    } else if (a.one_arg && a.arg == "garbled") {
      e.cond_.reply = ReplyMode::garbled;
    } else if (a.arg == "late" && number(next_token(&a.rest), 10, 1, 1000000, &n) &&
               a.rest.empty()) {
      e.cond_.reply = ReplyMode::late;
      e.cond_.late_reads = n;
    } else {
      return false;
    }
    return true;
  }

  static bool mute(Engine& e, Args& a, std::string*) {
    if (!a.one_arg || (a.arg != "none" && a.arg != "status-reports" && a.arg != "cartridge" &&
                       a.arg != "ink" && a.arg != "options"))
      return false;
    e.cond_.muted = a.arg == "none" ? std::string() : std::string(a.arg);
    return true;
  }

  static bool id(Engine& e, Args& a, std::string* reply) {
    if (a.full.empty()) return false;
    if (a.full.size() > 4000) {
      *reply = "device ID text too long (at most 4000 bytes)";
      return false;
    }
    e.cond_.custom_id = a.full != "default";
    e.cond_.id_text = e.cond_.custom_id ? std::string(a.full) : std::string();
    return true;
  }

  static bool power_cycle(Engine& e, Args&, std::string*) {
    e.power_on();
    return true;
  }

  static bool reset(Engine& e, Args&, std::string*) {
    e.cond_ = Conditions{};
    e.settings_ = PrinterSettings{};  // a kept state starts afresh too
    e.received_.clear();
    e.power_on();
    return true;
  }

  static bool seed(Engine& e, Args& a, std::string*) {
    int v = 0;
    if (!a.one_arg || !number(a.arg, 10, 1, 0x7FFFFFFF, &v)) return false;
    e.seed_ = e.random_ = static_cast<uint32_t>(v);
    return true;
  }

  static bool status(Engine& e, Args&, std::string* reply) {
    *reply = e.status_text();
    return true;
  }

  static bool jobs(Engine& e, Args&, std::string* reply) {
    for (const Job& j : e.spool_.jobs()) {
      if (!reply->empty()) *reply += '\n';
      *reply += j.kind + " " + std::to_string(j.content.size()) + " bytes" +
                (j.file.empty() ? "" : " " + j.file);
    }
    return true;
  }

  static const Row kRows[];
};

const Engine::Words::Row Engine::Words::kRows[] = {
    {"paper", "in|out", paper},
    {"jam", "on|off", jam},
    {"offline", "on|off", fault<&Conditions::offline>},
    {"busy", "on|off", fault<&Conditions::busy>},
    {"not-ready", "on|off", fault<&Conditions::not_ready>},
    {"port-error", "on|off", fault<&Conditions::port_error>},
    {"error", "<hex byte>|clear", error},
    {"cartridge", "none|black|colour", cartridge},
    {"ink", "<black> [<cyan> <magenta> <yellow>] (0-255)", ink},
    {"reply", "normal|none|late <n>|short|garbled", reply},
    {"mute", "status-reports|cartridge|ink|options|none", mute},
    {"id", "default|<text>", id},
    {"power-cycle", "", power_cycle},
    {"reset", "", reset},
    {"seed", "<number>", seed},
    {"status", "", status},
    {"jobs", "", jobs},
};

const Engine::Words::Row* Engine::Words::find(std::string_view key) {
  for (const Row& w : kRows)
    if (w.key == key) return &w;
  return nullptr;
}

bool Engine::word(std::string_view line, std::string* reply) {
  // The key ends at a blank or "=", and an "=" after it is dropped ([sim] section lines).
  size_t kend = line.find_first_of(" \t=");
  std::string_view key = line.substr(0, kend);
  std::string_view rest = kend == std::string_view::npos ? std::string_view{} : line.substr(kend);
  rest = util::trim(rest);
  if (!rest.empty() && rest[0] == '=') rest = util::trim(rest.substr(1));
  // "paper-out", "jam-on", "not-ready-off": a switch word joined to its key.
  if (rest.empty()) {
    for (std::string_view state : {"out", "in", "on", "off"}) {
      size_t cut = key.size() > state.size() ? key.size() - state.size() - 1 : 0;
      if (cut > 0 && key[cut] == '-' && key.substr(cut + 1) == state)
        return word(std::string(key.substr(0, cut)) + " " + std::string(state), reply);
    }
  }
  Words::Args a;
  a.full = rest;
  a.arg = next_token(&rest);
  a.rest = rest;
  a.one_arg = rest.empty();
  const Words::Row* w = Words::find(key);
  if (!w || (w->takes.empty() && !a.full.empty())) {
    *reply = "unknown printer word: " + std::string(line.substr(0, 80));
    return false;
  }
  if (w->run(*this, a, reply)) return true;
  if (reply->empty()) *reply = "usage: " + std::string(key) + " " + std::string(w->takes);
  return false;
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
