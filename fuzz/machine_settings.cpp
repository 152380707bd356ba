// Fuzz target: any bytes as the machine settings (inkpc.ini). Whatever the text, the parser must
// name its first malformed line by a number the text has, go on past it as if it were blank,
// read a leading byte-order mark as nothing, and give settings that, written out again, read
// back to the same settings without an error and with the same verdict of the check. Every value
// must read back through the getters as a plain reference reads it, and the file read from disk
// must give what the text gives.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/temp_drive.h"
#include "pc/settings.h"

namespace fuzz_settings {

namespace {

// The settings as one text: every section in order, every entry on its section's line (a key
// may begin with "[" when it came after a section name on one line). The keys before any
// section come first, as they did in the file. It opens with a blank line, so that a first key
// that begins with the bytes of a byte-order mark stays a key.
std::string written(const pc::Settings& s) {
  std::string out = "\n";
  for (const std::string& name : s.section_names()) {
    const auto entries = s.section(name);
    if (!name.empty() && entries.empty()) out += "[" + name + "]\n";
    for (const auto& [key, value] : entries)
      out += (name.empty() ? "" : "[" + name + "] ") + key + " = " + value + "\n";
  }
  return out;
}

// Decimal, or hex after 0x, with an optional minus, within a long long.
bool reference_number(std::string_view v, long long* out) {
  const bool negative = v.starts_with('-');
  if (negative) v.remove_prefix(1);
  int base = 10;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) base = 16, v.remove_prefix(2);
  unsigned long long n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() ||
      n > static_cast<unsigned long long>(INT64_MAX))
    return false;
  *out = negative ? -static_cast<long long>(n) : static_cast<long long>(n);
  return true;
}

// The line number an error names (0 when it names none).
int error_line(const std::string& error) {
  int n = 0;
  if (!error.starts_with("line ")) return 0;
  std::from_chars(error.data() + 5, error.data() + error.size(), n);
  return n;
}

int line_count(std::string_view text) {
  int n = 0;
  for (size_t at = 0; at < text.size(); ++n) {
    const size_t nl = text.find('\n', at);
    at = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  return n;
}

// Line n (from 1) of text replaced by `with`.
std::string replace_line(std::string_view text, int n, std::string_view with) {
  size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
  const size_t end = text.find('\n', at);
  std::string out(text.substr(0, at));
  out += with;
  if (end != std::string_view::npos) out += text.substr(end);
  return out;
}

// Each value read through the getters as the reference reads it, and shown safely.
bool values_read_back(const pc::Settings& s) {
  for (const std::string& name : s.section_names())
    for (const auto& [key, value] : s.section(name)) {
      if (!s.has(name, key) || s.get(name, key, "?") != value) return false;
      long long want = -7, got = s.get_int(name, key, -7);
      reference_number(value, &want);
      if (got != want) return false;
      const std::string shown = pc::quoted(value);
      if (shown.size() > 80) return false;
      for (char c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
      const std::string path = s.path(name, key);
      const bool relative = !value.empty() && value[0] != '/' && !s.base_dir().empty();
      if (path != (relative ? s.base_dir() + "/" + value : value)) return false;
    }
  return true;
}

const std::string& ini_file() {
  static const fuzz_support::TempDrive folder("ini");
  static const std::string path = (folder.root() / "inkpc.ini").string();
  return path;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const pc::Settings s = pc::Settings::parse(text, &error);
  const std::string out = written(s);
  if (!error.empty() && (error_line(error) < 1 || error_line(error) > line_count(text)))
    return false;

  // A byte-order mark is not part of the first line (one is: a second one is text).
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::string marked_error;
  if (!text.starts_with(kMark) &&
      (written(pc::Settings::parse(std::string(kMark) + std::string(text), &marked_error)) != out ||
       marked_error != error))
    return false;

  // A malformed line counts as blank (a section name with junk after it, as the name alone);
  // the errors that remain name later lines.
  std::string mended(text), mended_error = error;
  for (int round = 0; round < 8 && !mended_error.empty(); ++round) {
    const int n = error_line(mended_error);
    std::string with;
    if (mended_error.ends_with("after the section name")) {
      size_t at = 0;
      for (int i = 1; i < n; ++i) at = mended.find('\n', at) + 1;
      const size_t open = mended.find('[', at), close = mended.find(']', open);
      with = mended.substr(open, close - open + 1);
    }
    mended = replace_line(mended, n, with);
    std::string next;
    if (written(pc::Settings::parse(mended, &next)) != out) return false;
    if (!next.empty() && error_line(next) <= n) return false;
    mended_error = next;
  }

  // Written out, the settings read back the same, with no error and the same verdict.
  std::string again_error, why, again_why;
  const pc::Settings again = pc::Settings::parse(out, &again_error);
  if (!again_error.empty() || written(again) != out) return false;
  if (s.check(&why) != again.check(&again_why) || why != again_why) return false;
  if (!values_read_back(s)) return false;

  // The same bytes from a file; a malformed line refuses the file.
  fuzz_support::put_file(ini_file(), data, size);
  pc::Settings loaded;
  std::string load_error;
  const bool read = pc::Settings::load(ini_file(), &loaded, &load_error);
  if (read != error.empty() || (read && written(loaded) != out)) return false;
  return !read || values_read_back(loaded);
}

}  // namespace fuzz_settings

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_settings::one(data, size)) __builtin_trap();
  return 0;
}
#endif
