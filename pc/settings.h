#pragma once
// Machine settings: an INI file, as an emulator has a configuration file. Section and key names
// are case-insensitive; values keep their case. The programs' own logic never reads these.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Settings {
 public:
  Settings() = default;

  // Parses INI text: "[section]" lines (optionally followed by one "key = value"), "key = value"
  // lines, "#" or ";" comments. A malformed line sets *error (the first, with its line number)
  // and parsing goes on with the next line.
  static Settings parse(std::string_view text, std::string* error = nullptr);
  // Reads a file; false (and *error) when it cannot be read or has a malformed line.
  static bool load(const std::string& path, Settings* out, std::string* error);
  // The machine's own choices (front-end, adapter, clock, ...) hold known values; false and
  // *error naming the first that does not.
  bool check(std::string* error) const;

  bool has(std::string_view section, std::string_view key) const;
  std::string get(std::string_view section, std::string_view key,
                  std::string_view fallback = {}) const;
  // Decimal or 0x-prefixed hex; fallback when missing or not a number.
  long long get_int(std::string_view section, std::string_view key, long long fallback) const;
  // yes/no, on/off, true/false, 1/0; fallback otherwise.
  bool get_bool(std::string_view section, std::string_view key, bool fallback) const;
  void set(std::string_view section, std::string_view key, std::string_view value);

  // The keys of one section in file order (for [sim], whose keys are state words).
  std::vector<std::pair<std::string, std::string>> section(std::string_view name) const;
  std::vector<std::string> section_names() const;

  // Folder that relative paths in the settings are taken from (the INI file's folder).
  const std::string& base_dir() const { return base_dir_; }
  void set_base_dir(std::string dir) { base_dir_ = std::move(dir); }
  // A path setting made absolute against base_dir().
  std::string path(std::string_view section, std::string_view key) const;

 private:
  struct Section {
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const std::string* find(std::string_view section, std::string_view key) const;
  std::map<std::string, Section> sections_;
  std::vector<std::string> order_;
  std::string base_dir_;
};

std::string lower(std::string_view s);

}  // namespace pc
