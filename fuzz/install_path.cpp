// Fuzz target: any bytes as the install path typed into the installer's field, and as the path
// the installer finds itself at. An accepted path goes as it stands into AUTOEXEC.BAT, CONFIG.SYS
// and the unzip tool's command tail, so it must be the typed one in upper case without its
// trailing "\", on a fixed disk, made of plain DOS names only: no blank, no byte that a command
// line or a batch file reads as more than a letter, no empty, "." or ".." part, no device's name.
// The check must give the same for the path in lower case and with a trailing "\", accept what it
// made unchanged, and write nowhere past the typed text. The helpers that cut a path into folder
// and name must keep to their buffers and give the parts a plain reference gives.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "installer/inst.h"
#include "installer/path_entry.h"

namespace fuzz_path {

namespace {

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// check_path on a copy in a buffer of exactly its size; the verdict, and the text it leaves.
bool checked(const std::string& typed, std::string* out) {
  std::unique_ptr<char[]> buf(new char[typed.size() + 1]);
  std::memcpy(buf.get(), typed.c_str(), typed.size() + 1);
  const bool ok = inst::check_path(buf.get());
  *out = buf.get();
  return ok;
}

// The last part of a path: a directory name DOS takes, without a device's name. Only letters,
// digits and the marks that mean nothing to a command line or a batch file.
bool plain_part(std::string_view p) {
  static const char* const kDevices[] = {"CON",  "PRN",    "AUX",   "NUL",   "COM1",
                                         "COM2", "COM3",   "COM4",  "LPT1",  "LPT2",
                                         "LPT3", "CLOCK$", "BIDI1", "BIDI2", "BIDI3"};
  if (p.empty() || p == "." || p == ".." || p.front() == '.' || p.back() == '.') return false;
  if (p.find('.') != p.rfind('.')) return false;
  for (char c : p)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("!#$&'()-@^_`{}~.", c))
      return false;
  const std::string_view base = p.substr(0, p.find('.'));
  for (const char* d : kDevices)
    if (base == d) return false;
  return true;
}

bool safe_install_path(const std::string& typed, const std::string& kept) {
  std::string want = typed;
  if (!want.empty() && want.back() == '\\') want.pop_back();
  if (kept != upper(want) || kept.size() > 80 || kept.size() < 4) return false;
  if (kept[0] < 'C' || kept[0] > 'Z' || kept[1] != ':' || kept[2] != '\\') return false;
  for (size_t at = 3;;) {
    const size_t end = kept.find('\\', at);
    if (!plain_part(std::string_view(kept).substr(at, end - at))) return false;
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

bool path_check(const std::string& typed) {
  std::string kept;
  if (!checked(typed, &kept)) {
    std::string other;
    // In any letter case, or with one more "\" (when it has none), it is refused as well.
    if (checked(lower(typed), &other)) return false;
    return typed.ends_with('\\') || !checked(typed + "\\", &other);
  }
  if (!safe_install_path(typed, kept)) return false;
  std::string again;
  if (!checked(kept, &again) || again != kept) return false;
  if (!checked(lower(typed), &again) || again != kept) return false;
  return typed.ends_with('\\') || (checked(typed + "\\", &again) && again == kept);
}

// The last part of a path after its last "\", "/" or ":".
std::string last_part(const std::string& s) {
  const size_t cut = s.find_last_of("\\/:");
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

bool cut_paths(const std::string& s, size_t room) {
  // The name into a buffer of exactly `room` bytes.
  std::unique_ptr<char[]> name(new char[room ? room : 1]);
  inst::extract_last_field(name.get(), int(room), s.c_str());
  if (room && std::string(name.get()) != last_part(s).substr(0, room - 1)) return false;

  // The folder the installer runs from: the first 79 bytes up to their last separator.
  inst::get_environment(s.c_str());
  const std::string start = s.substr(0, sizeof inst::invocation_path - 1);
  if (std::string(inst::invocation_path) != start.substr(0, start.size() - last_part(start).size()))
    return false;

  // A trailing "\" added within the 81 bytes, then taken away again with the case raised.
  char path[81];
  std::snprintf(path, sizeof path, "%s", s.c_str());
  const std::string before = path;
  inst::AddBackSlashToPath(path);
  const std::string added = path;
  if (before.ends_with('\\') || before.size() >= 80 ? added != before : added != before + "\\")
    return false;
  inst::DelBackSlashFromPath(path);
  return std::string(path) ==
         upper(added.ends_with('\\') ? added.substr(0, added.size() - 1) : added);
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const size_t room = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));
  // The field holds 40 characters, its buffer 80 and the terminator.
  return path_check(text.substr(0, 80)) && cut_paths(text, room);
}

}  // namespace fuzz_path

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_path::one(data, size)) __builtin_trap();
  return 0;
}
#endif
