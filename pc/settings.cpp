#include "pc/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc {

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

static std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

namespace {
// "key = value" into the settings; false when the line has no key.
bool parse_entry(Settings& s, const std::string& section, std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) return false;
  std::string_view value = trim(line.substr(eq + 1));
  size_t hash = value.find(" #");
  if (hash != std::string_view::npos) value = trim(value.substr(0, hash));
  s.set(section, trim(line.substr(0, eq)), value);
  return true;
}
}  // namespace

Settings Settings::parse(std::string_view text, std::string* error) {
  Settings s;
  std::string section;
  int lineno = 0;
  auto fail = [&](const char* what) {
    if (error && error->empty()) *error = "line " + std::to_string(lineno) + ": " + what;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineno;
    line = trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos || trim(line.substr(1, close - 1)).empty()) {
        fail("bad section header");
        continue;
      }
      section = lower(trim(line.substr(1, close - 1)));
      if (!s.sections_.count(section)) s.order_.push_back(section);
      s.sections_[section];
      // "[display] frontend = headless" on one line, as the settings are often written.
      std::string_view rest = trim(line.substr(close + 1));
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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool failed = std::ferror(f);
  int err_no = errno;
  std::fclose(f);
  if (failed) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(err_no);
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
  struct Choice {
    const char* section;
    const char* key;
    const char* values;  // space-separated
  };
  static const Choice kChoices[] = {
      {"display", "frontend", "sdl headless"},
      {"video", "adapter", "vga ega ega64 egamono hercules none"},
      {"clock", "mode", "real virtual"},
      {"sdl", "scale", "1 2 3 4"},
      {"mouse", "driver", "yes no on off true false 1 0"},
      {"sound", "speaker", "yes no on off true false 1 0"},
  };
  for (const Choice& c : kChoices) {
    const std::string* v = find(c.section, c.key);
    if (!v) continue;
    std::string want = std::string(" ") + c.values + " ";
    if (!v->empty() && want.find(" " + lower(*v) + " ") != std::string::npos) continue;
    if (error)
      *error = std::string("[") + c.section + "] " + c.key + " = " + *v + ": expected one of " +
               c.values;
    return false;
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
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  long long n = std::strtoll(v->c_str(), &end, 0);
  return (end && *end == '\0') ? n : fallback;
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
  for (auto& e : entries)
    if (e.first == k) {
      e.second = std::string(value);
      return;
    }
  entries.emplace_back(k, std::string(value));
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
