/*
 * Turns a Kept into lines of text and back, and moves that text to and from one file through
 * StateFile. kept_text and parse_kept share the kFields table, so a setting's key and width are
 * given in one place for both directions. load must run before the first save: it is load that
 * puts an unreadable file aside, while save replaces whatever stands at the path. An empty path_
 * means nothing is kept; load empties it when the old file can be neither read nor moved away, and
 * from then on save returns false without a word.
 */
#include "sim/keep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "util/text.h"

namespace sim {
namespace {

// The first line names the format and its version; a file with another is from another
// version of the program and is not guessed at.
constexpr std::string_view kHeader = "inkdesk printer state 1";

// Exactly one of byte and word is set, and it decides both the member used and the largest number
// accepted. A key added to the table makes files written before it fail for a missing line, and
// they are reported as damaged unless the number in kHeader changes too.
struct Field {
  std::string_view key;
  uint8_t PrinterSettings::*byte = nullptr;
  uint16_t PrinterSettings::*word = nullptr;
};

// Every kept setting, each once in the file, by the name the printer's status gives it.
constexpr Field kFields[] = {
    {"factory", &PrinterSettings::factory_region},
    {"quality", &PrinterSettings::quality},
    {"direction", &PrinterSettings::direction},
    {"paper", &PrinterSettings::paper},
    {"top-margin", &PrinterSettings::tof},
    {"transparency", &PrinterSettings::transparency},
    {"pitch", &PrinterSettings::pitch},
    {"typeface", nullptr, &PrinterSettings::typeface},
    {"orientation", &PrinterSettings::orientation},
    {"autowrap", &PrinterSettings::autowrap},
    {"cr-definition", &PrinterSettings::crdef},
    {"symbol-set", nullptr, &PrinterSettings::symbol_set},
    {"lines", nullptr, &PrinterSettings::lines},
    {"ink-saver-black", &PrinterSettings::inksaver_mono},
    {"ink-saver-colour", &PrinterSettings::inksaver_colour},
    {"alignment-black", &PrinterSettings::pattern_black},
    {"alignment-colour", &PrinterSettings::pattern_colour},
};
// Kept out of kFields because its line carries four numbers instead of one.
constexpr std::string_view kInk = "ink";
// One slot for each table entry and a last one for ink, whose index is std::size(kFields).
constexpr size_t kKeys = std::size(kFields) + 1;

bool number(std::string_view t, unsigned max, unsigned* out) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars takes no sign or leading space for an unsigned and stops at the first non-digit, so
  // "-1", "12x" and, with max 255, "256" all fail. *out is then left as it was.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v > max) return false;
  *out = v;
  return true;
}

// Cuts the next word off the front of *s: " 5 2 7" gives "5" and leaves " 2 7". With no word left
// it gives an empty view, which number() refuses, so a missing value needs no check of its own.
std::string_view token(std::string_view* s) {
  *s = util::trim_front(*s);
  const size_t end = std::min(s->find_first_of(" \t"), s->size());
  std::string_view t = s->substr(0, end);
  s->remove_prefix(end);
  return t;
}

ssize_t system_write(int fd, const void* data, size_t n) {
  return ::write(fd, data, n);
}

// The folders of a path that are missing, made private to the user (the state of one user's
// printer is no one else's business).
bool make_folders(const std::string& folder) {
  // The search starts at 1 so that the root slash of an absolute path does not yield an empty
  // name. "/a/b" makes "/a", then "/a/b", where no slash is left and the loop ends.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// "state" gives ".", "/state" gives "/" and "/a/state" gives "/a".
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string kept_text(const Kept& k) {
  std::string out(kHeader);
  out += '\n';
  for (const Field& f : kFields) {
    const unsigned v = f.byte ? unsigned(k.settings.*f.byte) : unsigned(k.settings.*f.word);
    out.append(f.key).append(" ").append(std::to_string(v)).append("\n");
  }
  out.append(kInk);
  for (uint8_t level : k.ink) out.append(" ").append(std::to_string(level));
  out += '\n';
  return out;
}

// Lines after the header may come in any order, but each key must appear exactly once. The result
// is built in a local Kept and copied at the end, so *out is untouched on failure.
bool parse_kept(std::string_view text, Kept* out, std::string* why) {
  Kept k;
  std::vector<bool> seen(kKeys, false);
  int lineno = 0;
  auto fail = [&](const std::string& what) {
    *why = "line " + std::to_string(lineno) + ": " + what;
    return false;
  };
  if (text.empty()) {
    *why = "empty";
    return false;
  }
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return fail("no line end: the file was cut short");
    std::string_view line = util::trim(text.substr(0, nl));
    text.remove_prefix(nl + 1);
    if (++lineno == 1) {
      if (line != kHeader)
        return fail(line.starts_with("inkdesk printer state ")
                        ? "from another version (\"" + std::string(line.substr(0, 40)) + "\")"
                        : std::string("not a printer state file"));
      continue;
    }
    std::string_view rest = line;
    const std::string_view key = token(&rest);
    // For the ink key the search runs off the table and stops at std::size(kFields), which is its
    // slot in seen.
    size_t index = 0;
    while (index < std::size(kFields) && kFields[index].key != key) ++index;
    if (key != kInk && index == std::size(kFields))
      return fail("unknown key \"" + std::string(key.substr(0, 40)) + "\"");
    if (seen[index]) return fail(std::string(key) + " twice");
    seen[index] = true;
    unsigned v = 0;
    if (key == kInk) {
      for (uint8_t& level : k.ink) {
        if (!number(token(&rest), 255, &v)) return fail("ink needs four levels 0-255");
        level = uint8_t(v);
      }
    } else {
      const Field& f = kFields[index];
      if (!number(token(&rest), f.byte ? 0xFF : 0xFFFF, &v))
        return fail(std::string(key) + " needs a number 0-" + (f.byte ? "255" : "65535"));
      if (f.byte)
        k.settings.*f.byte = uint8_t(v);
      else
        k.settings.*f.word = uint16_t(v);
    }
    if (!util::trim(rest).empty()) return fail("more than " + std::string(key) + " takes");
  }
  for (size_t i = 0; i < kKeys; ++i)
    if (!seen[i])
      return fail("no " + std::string(i < std::size(kFields) ? kFields[i].key : kInk) + " line");
  *out = k;
  return true;
}

StateFile::StateFile(std::string path, std::function<void(const std::string&)> report,
                     const KeepIo& io)
    : path_(std::move(path)),
      report_(std::move(report)),
      write_(io.write ? io.write : system_write) {}

void StateFile::tell(const std::string& text) const {
  if (report_)
    report_(text);
  else
    std::fprintf(stderr, "simulated printer: %s\n", text.c_str());
}

// Under the first free name of "<file>.damaged", "<file>.damaged.2", ...: link(2) never
// replaces a name, so no earlier file put aside is lost.
void StateFile::put_aside(const std::string& why) {
  constexpr int kNames = 100;
  std::string aside;
  for (int i = 1; i <= kNames && aside.empty(); ++i) {
    std::string name = path_ + ".damaged" + (i == 1 ? "" : "." + std::to_string(i));
    if (::link(path_.c_str(), name.c_str()) == 0)
      aside = name;
    else if (errno != EEXIST)
      break;
  }
  if (aside.empty() || ::unlink(path_.c_str()) != 0) {
    tell("the kept state in " + path_ + " " + why + "; the printer starts from the factory state " +
         "and keeps nothing, since the file cannot be put aside: " + std::strerror(errno));
    path_.clear();  // never overwritten
    return;
  }
  tell("the kept state in " + path_ + " " + why +
       "; the printer starts from the factory state, and the file is kept as " + aside);
}

bool StateFile::load(Kept* out) {
  if (path_.empty()) return false;
  // O_NONBLOCK keeps the open from hanging on a FIFO with no writer, and O_NOFOLLOW makes it fail
  // on a symbolic link.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) return false;
  std::string text, why;
  if (fd < 0) {
    why = std::strerror(errno);
  } else {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = std::strerror(errno);
      if (n <= 0) break;
      text.append(buf, size_t(n));
      // Tested after each block, so at most one buffer beyond the limit is held in memory.
      if (text.size() > kMaxBytes) {
        why = "larger than " + std::to_string(kMaxBytes) + " bytes";
        break;
      }
    }
    ::close(fd);
  }
  if (why.empty() && parse_kept(text, out, &why)) return true;
  if (fd < 0) {
    // Nothing to put aside that could be read; the file is left alone and never written.
    tell("cannot read the kept state in " + path_ + ": " + why +
         "; the printer starts from the factory state and keeps nothing");
    path_.clear();
    return false;
  }
  const size_t version = why.find("from another version");
  put_aside(version != std::string::npos ? "is " + why.substr(version)
                                         : "is damaged (" + why + ")");
  return false;
}

bool StateFile::save(const Kept& k) {
  if (path_.empty()) return false;
  const std::string text = kept_text(k);
  const std::string folder = folder_of(path_);
  auto fail = [&](const std::string& what, int err) {
    if (!failing_)
      tell("cannot keep the printer's state in " + path_ + ": " + what + ": " + std::strerror(err));
    failing_ = true;
    return false;
  };
  if (!make_folders(folder)) return fail("cannot make the folder " + folder, errno);
  // In the same folder because rename cannot cross file systems.
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file in " + folder, errno);
  size_t done = 0;
  int err = 0;
  // A write may take only part of the text, so the loop goes on from done. A result of 0 counts as
  // a full disk, since retrying it could loop for ever.
  while (!err && done < text.size()) {
    const ssize_t n = write_(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += size_t(n);
    else if (n == 0)
      err = ENOSPC;
    else if (errno != EINTR)
      err = errno;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), path_.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return fail("writing " + temp, err);
  }
  // The rename itself is on the disk once the folder is.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  failing_ = false;
  return true;
}

}  // namespace sim
