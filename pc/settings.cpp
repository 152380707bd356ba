#include "pc/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "util/places.h"
#include "util/text.h"

namespace pc {

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string quoted(std::string_view value) {
  constexpr size_t kShown = 80;
  std::string r(value.substr(0, value.size() > kShown ? kShown - 3 : kShown));
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  if (value.size() > kShown) r += "...";
  return r;
}

bool read_host_text(const std::string& path, size_t max_bytes, std::string* text,
                    std::string* error) {
  // Non-blocking, so that opening a FIFO returns at once and is then refused as no regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    ok = false;
  }
  text->clear();
  char buf[4096];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text->size() + size_t(n) > max_bytes) {
      *error = "larger than " + std::to_string(max_bytes) + " bytes";
      ok = false;
    } else {
      text->append(buf, size_t(n));
    }
  }
  ::close(fd);
  if (!ok) text->clear();
  return ok;
}

namespace {

// Blanks around keys, values and section names: whatever isspace counts, form feed included.
constexpr std::string_view kSpace = " \t\n\v\f\r";
// "key = value" into the settings; false when the line has no key.
bool parse_entry(Settings& s, const std::string& section, std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos || util::trim(line.substr(0, eq), kSpace).empty()) return false;
  std::string_view value = util::trim(line.substr(eq + 1), kSpace);
  size_t hash = value.find(" #");
  if (hash != std::string_view::npos) value = util::trim(value.substr(0, hash), kSpace);
  s.set(section, util::trim(line.substr(0, eq), kSpace), value);
  return true;
}

enum class Kind { choice, bytes, path, folder, endpoint, words, program };

struct Key {
  const char* section;  // "drive.*" stands for drive.a to drive.z, "lpt*" for lpt1 to lpt3
  const char* key;      // "*": any key (the printer's state words)
  Kind kind;
  const char* values = nullptr;  // a choice's words, space-separated
};

constexpr const char* kFlag = "yes no on off true false 1 0";

// Every key the machine reads. A new key needs its line here, or the settings are refused.
const Key kKeys[] = {
    {"display", "frontend", Kind::choice, "sdl headless web"},
    {"sdl", "scale", Kind::choice, "1 2 3 4"},
    {"web", "listen", Kind::words},  // [ADDR:]PORT, checked by the web front-end
    {"web", "certificate", Kind::path},
    {"web", "key", Kind::path},
    {"web", "token_file", Kind::path},
    {"video", "adapter", Kind::choice, "vga ega ega64 egamono hercules none"},
    {"clock", "mode", Kind::choice, "real virtual"},
    {"input", "script", Kind::path},
    {"mouse", "driver", Kind::choice, kFlag},
    {"mouse", "buttons", Kind::choice, "2 3"},
    {"sound", "speaker", Kind::choice, kFlag},
    {"drive.*", "path", Kind::folder},
    {"drive.*", "removable", Kind::choice, kFlag},
    {"drive.*", "readonly", Kind::choice, kFlag},
    {"drive.*", "free", Kind::bytes},
    {"drive.*", "quota", Kind::bytes},
    {"lpt*", "endpoint", Kind::endpoint},
    {"sim", "output", Kind::path},
    {"sim", "state", Kind::path},
    {"programs", "*", Kind::program},
    {"sim", "*", Kind::words},
    {"windows", "mode", Kind::choice, "none standard enhanced"},
    {"windows", "vxd", Kind::choice, kFlag},
    {"memory", "far", Kind::bytes},
    {"memory", "free", Kind::bytes},
    {"trace", "file", Kind::path},
};

// A [programs] key: the base name of a DOS program file, as the emulated DOS spells it.
bool program_name(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// The table's name for a section (lower case), or nullptr for a section the machine lacks.
const char* section_pattern(std::string_view sec) {
  if (sec.size() == 7 && sec.starts_with("drive.") && sec[6] >= 'a' && sec[6] <= 'z')
    return "drive.*";
  if (sec.size() == 4 && sec.starts_with("lpt") && sec[3] >= '1' && sec[3] <= '3') return "lpt*";
  for (const Key& k : kKeys)
    if (sec == k.section && std::strchr(k.section, '*') == nullptr) return k.section;
  return nullptr;
}

const Key* find_key(std::string_view sec, std::string_view key) {
  const char* pattern = section_pattern(sec);
  if (!pattern) return nullptr;
  const Key* any = nullptr;
  for (const Key& k : kKeys) {
    if (std::string_view(k.section) != pattern) continue;
    if (key == k.key) return &k;
    if (std::string_view(k.key) == "*") any = &k;
  }
  return any;
}

std::string known_sections() {
  std::string r;
  for (const Key& k : kKeys) {
    std::string_view s = k.section;
    std::string name = s == "drive.*" ? "drive.A to drive.Z"
                       : s == "lpt*"  ? "lpt1 to lpt3"
                                      : k.section;
    if (r.find(name) == std::string::npos) r += (r.empty() ? "" : ", ") + name;
  }
  return r;
}

std::string known_keys(std::string_view pattern) {
  std::string r;
  for (const Key& k : kKeys)
    if (pattern == k.section) r += (r.empty() ? "" : ", ") + std::string(k.key);
  return r;
}

// Decimal, or hex after 0x, with an optional minus; false when malformed or out of range.
bool parse_number(std::string_view v, long long* out) {
  bool negative = !v.empty() && v.front() == '-';
  if (negative) v.remove_prefix(1);
  int base = 10;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) base = 16, v.remove_prefix(2);
  if (v.empty()) return false;
  long long n = 0;
  for (char c : v) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    if (d >= base || n > (LLONG_MAX - d) / base) return false;
    n = n * base + d;
  }
  *out = negative ? -n : n;
  return true;
}

// The shapes an endpoint takes; whether it can be opened is found when the machine is built.
bool endpoint_form(std::string_view v) {
  if (v == "auto" || v == "sim" || v == "sim:" || v == "none") return true;
  for (std::string_view kind : {"sim:", "usblp:", "file:"})
    if (v.starts_with(kind) && v.size() > kind.size()) return true;
  return false;
}
}  // namespace

Settings Settings::parse(std::string_view text, std::string* error) {
  Settings s;
  std::string section;
  int lineno = 0;
  auto fail = [&](const char* what) {
    if (error && error->empty()) *error = "line " + std::to_string(lineno) + ": " + what;
  };
  // Editors on other systems often begin a UTF-8 file with its byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineno;
    line = util::trim(line, kSpace);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos ||
          util::trim(line.substr(1, close - 1), kSpace).empty()) {
        fail("bad section header");
        continue;
      }
      section = lower(util::trim(line.substr(1, close - 1), kSpace));
      if (!s.sections_.count(section)) s.order_.push_back(section);
      s.sections_[section];
      // "[display] frontend = headless" on one line, as the settings are often written.
      std::string_view rest = util::trim(line.substr(close + 1), kSpace);
      if (!rest.empty() && rest.front() != '#' && rest.front() != ';' &&
          !parse_entry(s, section, rest))
        fail("expected key = value after the section name");
      continue;
    }
    if (!parse_entry(s, section, line)) fail("expected key = value");
  }
  return s;
}

bool Settings::load(const std::string& path, Settings* out, std::string* error) {
  std::string text, why;
  if (!read_host_text(path, kMaxBytes, &text, &why)) {
    if (error) *error = "cannot read " + path + ": " + why;
    return false;
  }
  std::string err;
  *out = parse(text, &err);
  if (!err.empty()) {
    if (error) *error = path + ": " + err;
    return false;
  }
  size_t slash = path.rfind('/');
  out->set_base_dir(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  return true;
}

bool Settings::check(std::string* error) const {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  for (const std::string& sec : order_) {
    const char* pattern = section_pattern(sec);
    if (!pattern)
      return fail("[" + quoted(sec) + "]: unknown section (known: " + known_sections() + ")");
    for (const auto& [key, value] : sections_.at(sec).entries) {
      const Key* k = find_key(sec, key);
      if (!k)
        return fail("[" + sec + "] " + quoted(key) +
                    ": unknown key (known: " + known_keys(pattern) + ")");
      std::string what = "[" + sec + "] " + key + " = " + quoted(value) + ": ";
      long long n;
      switch (k->kind) {
        case Kind::choice: {
          std::string want = std::string(" ") + k->values + " ";
          if (value.empty() || want.find(" " + value + " ") == std::string::npos)
            return fail(what + "expected one of " + k->values);
          break;
        }
        case Kind::bytes:
          if (!parse_number(value, &n) || n < 0)
            return fail(what + "expected a number of bytes (decimal, or hex after 0x)");
          break;
        case Kind::folder:
          if (value.empty()) return fail("[" + sec + "] " + key + ": needs a host folder");
          break;
        case Kind::endpoint:
          if (!endpoint_form(value))
            return fail(what +
                        "expected auto, sim, sim:<socket>, usblp:<device>, file:<path> or none");
          break;
        case Kind::program:
          if (!program_name(key))
            return fail("[" + sec + "] " + quoted(key) +
                        ": not a DOS program name (1 to 8 letters, digits, - or _)");
          if (const std::string why = util::unsafe_path(value); !why.empty())
            return fail(what + "the installed program must be an absolute path: " + why);
          break;
        case Kind::path:
        case Kind::words:
          break;
      }
    }
    if (std::string_view(pattern) == "drive.*" && !find(sec, "path"))
      return fail("[" + sec + "]: needs path = <host folder>");
  }
  return true;
}

const std::string* Settings::find(std::string_view section, std::string_view key) const {
  auto it = sections_.find(lower(section));
  if (it == sections_.end()) return nullptr;
  std::string k = lower(key);
  for (auto it2 = it->second.entries.rbegin(); it2 != it->second.entries.rend(); ++it2)
    if (it2->first == k) return &it2->second;
  return nullptr;
}

bool Settings::has(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string_view fallback) const {
  const std::string* v = find(section, key);
  return v ? *v : std::string(fallback);
}

long long Settings::get_int(std::string_view section, std::string_view key,
                            long long fallback) const {
  const std::string* v = find(section, key);
  long long n;
  return v && parse_number(*v, &n) ? n : fallback;
}

bool Settings::get_bool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string* v = find(section, key);
  if (!v) return fallback;
  std::string l = lower(*v);
  if (l == "yes" || l == "on" || l == "true" || l == "1") return true;
  if (l == "no" || l == "off" || l == "false" || l == "0") return false;
  return fallback;
}

void Settings::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string sec = lower(section);
  if (!sections_.count(sec)) order_.push_back(sec);
  auto& entries = sections_[sec].entries;
  std::string k = lower(key);
  const Key* known = find_key(sec, k);
  std::string v = known && known->kind == Kind::choice ? lower(value) : std::string(value);
  for (auto& e : entries)
    if (e.first == k) {
      e.second = std::move(v);
      return;
    }
  entries.emplace_back(k, std::move(v));
}

void Settings::merge(const Settings& other) {
  for (const std::string& sec : other.order_) {
    if (!sections_.count(sec)) order_.push_back(sec);
    sections_[sec];
    for (const auto& [key, value] : other.sections_.at(sec).entries) set(sec, key, value);
  }
  base_dir_ = other.base_dir_;
}

std::vector<std::pair<std::string, std::string>> Settings::section(std::string_view name) const {
  auto it = sections_.find(lower(name));
  if (it == sections_.end()) return {};
  return it->second.entries;
}

std::vector<std::string> Settings::section_names() const {
  return order_;
}

std::string Settings::path(std::string_view section, std::string_view key) const {
  std::string v = get(section, key);
  if (v.empty() || v.front() == '/' || base_dir_.empty()) return v;
  return base_dir_ + "/" + v;
}

}  // namespace pc
