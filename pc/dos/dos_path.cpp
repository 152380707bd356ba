// DOS paths to host paths: 8.3 components matched case-insensitively inside the drive's folder,
// with every symbolic link followed and checked so that no name leads outside the drive.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "pc/dos/dos_impl.h"
#include "pc/dos/host_dir.h"

namespace pc {

namespace {

constexpr size_t kMaxPath = 127;  // what fits a DOS command line or a 128-byte path buffer

char up(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = up(c);
  return out;
}

bool is_sep(char c) {
  return c == '\\' || c == '/';
}

bool valid_char(unsigned char c) {
  if (c >= 0x80) return true;  // code-page letters (Hangul names among them)
  if (c <= 0x20) return false;
  return std::strchr("\"*+,/:;<=>?[\\]|.", c) == nullptr;
}

bool real_path(const std::string& path, std::string* out) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return false;
  *out = buf;
  return true;
}

bool inside(const std::string& root, const std::string& path) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// Whether host name n is name (upper case) in DOS's eyes.
bool same_name(std::string_view n, std::string_view name) {
  if (n.size() != name.size()) return false;
  for (size_t i = 0; i < n.size(); ++i)
    if (up(n[i]) != name[i]) return false;
  return true;
}

// The host entry of folder `dir` whose name is `name` in DOS's eyes, and its lstat. An exact
// match wins, else the first in name order, so the choice is the same on every run. The exact
// name (the one DOS itself creates) is tried first: one lstat instead of reading the folder.
enum class Found { yes, no, unreadable, vanished };
Found find_entry(const std::string& dir, const std::string& name, std::string* found,
                 struct stat* st) {
  // The entry's host path, in a buffer kept between calls: a resolution makes no allocation
  // for it.
  thread_local std::string path;
  auto entry = [&](std::string_view n) {
    path.assign(dir);
    if (dir != "/") path += '/';
    path += n;
    return path.c_str();
  };
  if (::lstat(entry(name), st) == 0) {
    *found = name;
    return Found::yes;
  }
  bool any = false, exact = false;
  auto match = [&](std::string_view n) {
    if (exact || !same_name(n, name)) return;
    exact = n == name;
    if (exact || !any || n < *found) *found = n;
    any = true;
  };
  if (!for_each_entry(dir, match)) return Found::unreadable;
  if (!any) return Found::no;
  return ::lstat(entry(*found), st) == 0 ? Found::yes : Found::vanished;
}

// Splits a DOS path below its drive into components; false for a malformed one.
bool split(std::string_view p, std::vector<std::string>* comps) {
  size_t i = 0;
  bool leading = true;
  while (i <= p.size()) {
    size_t j = i;
    while (j < p.size() && !is_sep(p[j])) ++j;
    std::string_view piece = p.substr(i, j - i);
    bool trailing = j >= p.size();
    if (piece.empty()) {
      if (!leading && !trailing) return false;  // "A\\B"
    } else if (piece == ".") {
      // stays where it is
    } else if (piece == "..") {
      return false;
    } else {
      std::string c;
      if (!dos_component(piece, &c)) return false;
      comps->push_back(c);
    }
    leading = false;
    i = j + 1;
  }
  return true;
}

// DOS keeps a name and its extension blank-padded to 8 and 3 characters: blanks at the end of
// either are padding, not part of the name.
std::string_view unpadded(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string device_named(const Dos::Impl& d, std::string_view p) {
  // A device answers to its name in any directory, on any drive, with any extension.
  size_t cut = p.find_last_of("\\/:");
  std::string_view last = cut == std::string_view::npos ? p : p.substr(cut + 1);
  std::string dev = upper(unpadded(last.substr(0, last.find('.'))));
  return !dev.empty() && d.find_device(dev) ? dev : std::string();
}

bool dos_device_name(std::string_view component) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",    "AUX",   "NUL",   "COM1",
                                                  "COM2", "COM3",   "COM4",  "LPT1",  "LPT2",
                                                  "LPT3", "CLOCK$", "BIDI1", "BIDI2", "BIDI3"};
  const std::string base = upper(unpadded(component.substr(0, component.find('.'))));
  return std::ranges::find(kDevices, base) != std::end(kDevices);
}

bool dos_component(std::string_view in, std::string* out) {
  size_t dot = in.find('.');
  std::string_view base = unpadded(in.substr(0, dot));
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : unpadded(in.substr(dot + 1));
  if (base.empty()) return false;
  for (char c : base)
    if (!valid_char(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!valid_char(static_cast<unsigned char>(c))) return false;
  *out = upper(base.substr(0, 8));
  if (!ext.empty()) {
    out->push_back('.');
    *out += upper(ext.substr(0, 3));
  }
  return true;
}

namespace {

// The drive a path names with its letter, else the current drive; the letter leaves *p.
const DosDrive* drive_of(const Dos::Impl& d, std::string_view* p, char* letter) {
  *letter = d.cur;
  if (p->size() >= 2 && (*p)[1] == ':') {
    *letter = up((*p)[0]);
    p->remove_prefix(2);
  }
  return d.drive(*letter);
}

// The components below the drive's root: a relative path's start from the current directory.
bool components(const DosDrive& dr, std::string_view p, std::vector<std::string>* comps) {
  const bool absolute = !p.empty() && is_sep(p[0]);
  if (!absolute && !dr.cwd.empty() && !split(dr.cwd, comps)) return false;
  return split(p, comps);
}

// A symbolic link's target into *real and its stat into *st; false for one that leads outside
// the drive or nowhere (creating through a dangling link would write wherever it points).
bool follow_link(const std::string& root, const std::string& link, std::string* real,
                 struct stat* st) {
  return real_path(link, real) && inside(root, *real) && ::stat(real->c_str(), st) == 0;
}

// Walks the components down from the drive's folder root: n gets what the last one is (a
// missing last one is the name to create), or the error of the first that fails.
void walk(const std::string& root, const std::vector<std::string>& comps, DosName* n) {
  std::string cur;  // the folder reached, below the root
  for (size_t i = 0; i < comps.size(); ++i) {
    const std::string& dir = i == 0 ? root : cur;
    const bool final = i + 1 == comps.size();
    std::string found;
    struct stat st;
    const Found f = find_entry(dir, comps[i], &found, &st);
    if (f == Found::unreadable) {
      n->error = kErrAccessDenied;
      return;
    }
    if (f == Found::vanished || (f == Found::no && !final)) {
      n->error = kErrPathNotFound;
      return;
    }
    if (f == Found::no) {
      n->host = dir + "/" + comps[i];
      n->entry = n->host;
      return;
    }
    n->entry = dir == "/" ? "/" + found : dir + "/" + found;
    std::string real;
    if (S_ISLNK(st.st_mode)) {
      n->via_link = true;
      if (!follow_link(root, n->entry, &real, &st)) {
        n->error = kErrAccessDenied;
        return;
      }
    }
    const std::string& path = real.empty() ? n->entry : real;
    const bool is_dir = S_ISDIR(st.st_mode);
    if (final) {
      n->host = path;
      n->exists = true;
      n->is_dir = is_dir;
      n->attrib = attributes_of(st.st_mode);
      return;
    }
    if (!is_dir) {
      n->error = kErrPathNotFound;
      return;
    }
    cur = path;
  }
  n->host = n->entry = root;
  n->exists = true;
  n->is_dir = true;
  n->is_root = true;
  n->attrib = kAttrDirectory;
}

}  // namespace

DosName resolve_name(const Dos::Impl& d, std::string_view p) {
  DosName n;
  if (p.empty() || p.size() > kMaxPath) {
    n.error = kErrPathNotFound;
    return n;
  }
  n.device = device_named(d, p);
  if (!n.device.empty()) {
    n.exists = true;
    return n;
  }
  char letter = 0;
  const DosDrive* dr = drive_of(d, &p, &letter);
  if (!dr) {
    n.error = kErrPathNotFound;
    return n;
  }
  n.drive = letter;
  std::vector<std::string> comps;
  if (!components(*dr, p, &comps)) {
    n.error = kErrPathNotFound;
    return n;
  }
  for (const std::string& c : comps) n.dos += (n.dos.empty() ? "" : "\\") + c;
  walk(dr->folder, comps, &n);
  return n;
}

bool Dos::resolve(const std::string& dospath, std::string* host, uint16_t* error) const {
  DosName n = resolve_name(*impl_, dospath);
  if (error) *error = n.error;
  if (n.error || !n.device.empty()) {
    if (error && !n.error) *error = kErrAccessDenied;  // a device has no host path
    return false;
  }
  if (host) *host = n.host;
  return true;
}

bool Dos::resolve(const std::string& dospath, std::string* host) const {
  return resolve(dospath, host, nullptr);
}

std::string Dos::dos_path_of(const std::string& host_path) const {
  std::string real;
  if (!real_path(host_path, &real)) {
    // A file yet to be made: its folder must exist.
    size_t slash = host_path.rfind('/');
    std::string dir = ".";
    if (slash == 0) dir = "/";
    if (slash != 0 && slash != std::string::npos) dir.assign(host_path, 0, slash);
    if (!real_path(dir, &real)) return "";
    if (real != "/") real.push_back('/');
    real.append(host_path, slash + 1);
  }
  for (int i = 0; i < 26; ++i) {
    const DosDrive& dr = impl_->drives[size_t(i)];
    if (!dr.present || !inside(dr.folder, real)) continue;
    std::string out = std::string(1, char('A' + i)) + ":\\";
    std::string_view rest = std::string_view(real).substr(dr.folder == "/" ? 1 : dr.folder.size());
    bool ok = true;
    bool first = true;
    while (!rest.empty()) {
      if (rest[0] == '/') rest.remove_prefix(1);
      size_t slash = rest.find('/');
      std::string_view comp = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
      std::string c;
      // A host name DOS could not spell (too long, odd characters) has no DOS path.
      if (!dos_component(comp, &c) || c != upper(comp)) {
        ok = false;
        break;
      }
      if (!first) out += "\\";
      out += c;
      first = false;
    }
    if (ok) return out;
  }
  return "";
}

}  // namespace pc
