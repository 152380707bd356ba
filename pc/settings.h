#pragma once
// Machine settings: an INI file, as an emulator has a configuration file. Section and key names
// are case-insensitive; values keep their case, except the words of a choice (adapter, clock
// mode, ...), which are kept in lower case. The programs' own logic never reads these.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Settings {
 public:
  Settings() = default;

  // Parses INI text: "[section]" lines (optionally followed by one "key = value"), "key = value"
  // lines, "#" or ";" comments; a UTF-8 byte-order mark at the start is skipped. A malformed
  // line sets *error (the first, with its line number) and parsing goes on with the next line.
  static Settings parse(std::string_view text, std::string* error = nullptr);
  // Reads a file; false (and *error) when it cannot be read, is no regular file, is larger than
  // kMaxBytes or has a malformed line.
  static bool load(const std::string& path, Settings* out, std::string* error);
  static constexpr size_t kMaxBytes = 1 << 20;
  // Every section and key is one the machine knows and every value one it can use; false and
  // *error naming the first that is not. ([sim] words are checked by the printer they go to.)
  bool check(std::string* error) const;

  bool has(std::string_view section, std::string_view key) const;
  std::string get(std::string_view section, std::string_view key,
                  std::string_view fallback = {}) const;
  // Decimal or 0x-prefixed hex; fallback when missing, not a number or out of range.
  long long get_int(std::string_view section, std::string_view key, long long fallback) const;
  // yes/no, on/off, true/false, 1/0; fallback otherwise.
  bool get_bool(std::string_view section, std::string_view key, bool fallback) const;
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Every key of other over these, section by section; its folder becomes the base folder.
  void merge(const Settings& other);

  // The keys of one section in file order (for [sim], whose keys are state words).
  std::vector<std::pair<std::string, std::string>> section(std::string_view name) const;
  // The sections in file order (what the settings fuzz target writes out again).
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

// A value as error messages show it: at most about 80 characters, control bytes as "?".
std::string quoted(std::string_view value);

// Reads a small host text file (settings, scripts): a regular file of at most max_bytes. false
// and *error (the reason alone: "not a regular file", ...) otherwise. Never blocks on a FIFO.
bool read_host_text(const std::string& path, size_t max_bytes, std::string* text,
                    std::string* error);

}  // namespace pc
