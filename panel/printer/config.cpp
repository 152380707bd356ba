// inkdesk.cfg: key lines "Key =" padded to 16 columns with the value from column 17, in the
// sections [PRINTER] and [PORT]. The file is replaced through a complete temporary file and a
// backup name (pc/dos/replace.h), so that at every instant one complete file exists that
// get_config can find, and a failed write or a full disk keeps the old file whole.
#include "panel/printer/config.h"

#include <cstdio>
#include <cstring>

#include "panel/panel.h"
#include "panel/printer/state.h"
#include "pc/dos/crt.h"
#include "pc/dos/replace.h"
#include "pc/services.h"

namespace panel {

char cfg_file[12] = "inkdesk.cfg";

namespace {

using pc::crt::File;

constexpr int kLine = 80;  // reads take at most 79 characters; longer lines come in pieces
constexpr int kPath = 96;
constexpr const char* kTempFile = "cfg.new";
constexpr const char* kBackupFile = "cfg.old";

struct Key {
  const char* key;
  const char* format;
  int16_t* value;
  int16_t lo, hi;  // the setting's list; out-of-range lines are ignored
  bool clamp;      // a count rather than an index: clamp instead of ignoring
};

// Search order matters: the first key found in a line decides.
const Key kPrinterKeys[] = {
    {"Quality =", "Quality =       %d\n", &QUALITY, 0, 1, false},
    {"Direction =", "Direction =     %d\n", &DIRECTION, 0, 1, false},
    {"Paper =", "Paper =         %d\n", &PAPER, 0, 12, false},
    {"Tof =", "Tof =           %d\n", &TOF, 0, 5, false},
    {"Transparency =", "Transparency =  %d\n", &TRANSPARENCY, 0, 1, false},
    {"Font =", "Font =          %d\n", &FONT, 0, 7, false},
    {"Orientation =", "Orientation =   %d\n", &ORIENTATION, 0, 1, false},
    {"Autowrap =", "Autowrap =      %d\n", &AUTOWRAP, 0, 1, false},
    {"Crdef =", "Crdef =         %d\n", &CRDEF, 0, 1, false},
    {"Lines =", "Lines =         %d\n", &LINES, 1, 999, true},
    {"Character =", "Character =     %d\n", &CHARACTER, 0, 19, false},
};
const Key kPortKey = {"LPT =", "LPT =           %d\n", &LPT, 1, 3, false};

bool make_path(char (&out)[kPath], const char* file) {
  int n = std::snprintf(out, sizeof out, "%s\\%s", src_directory, file);
  return n > 0 && n < int(sizeof out);
}

struct Names {
  char cfg[kPath], temp[kPath], backup[kPath];
  bool ok;
  Names()
      : ok(make_path(cfg, cfg_file) && make_path(temp, kTempFile) &&
           make_path(backup, kBackupFile)) {}
};

// One piece of a line, as fgets would give it, but with its length so that no byte is lost in
// the copy. 0 at the end of the file.
int read_piece(File* f, char (&line)[kLine]) {
  return pc::crt::fgetline(line, kLine, f);
}

// The section line is the whole of the last line that held a "[": which of the two sections it
// names, looked at once for the lines under it.
struct Section {
  bool printer = false, port = false;
};

void track_section(const char* line, int n, Section* s) {
  if (!std::memchr(line, '[', size_t(n))) return;
  s->printer = std::strstr(line, "[PRINTER]") != nullptr;
  s->port = std::strstr(line, "[PORT]") != nullptr;
}

const Key* printer_key(const char* line) {
  for (const Key& k : kPrinterKeys)
    if (std::strstr(line, k.key)) return &k;
  return nullptr;
}

// The decimal number from column 17: blanks skipped, an optional sign, digits. 0 without one.
long line_value(const char* line, int n) {
  if (n < 17) return 0;
  const char* p = line + 16;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < 100000) v = v * 10 + (*p - '0');  // anything this large is out of range anyway
  return negative ? -v : v;
}

void apply(const Key& k, long v) {
  if (k.clamp) {
    *k.value = int16_t(v < k.lo ? k.lo : v > k.hi ? k.hi : v);
  } else if (v >= k.lo && v <= k.hi) {
    *k.value = int16_t(v);
  }
}

// A failed write shows in the stream's error, which the replace checks.
void put_key(File* f, const Key& k) {
  pc::crt::fprintf(f, k.format, *k.value);
}

// A fresh file with every key, made only where none stands.
void create_default(const Names& names) {
  const pc::crt::Replace r{names.cfg, names.temp, nullptr};
  File* f = pc::crt::replace_open(r, "w");
  if (!f) return;
  pc::crt::fputs("\n[PRINTER]\n", f);
  for (const Key& k : kPrinterKeys) put_key(f, k);
  pc::crt::fputs("\n[PORT]\n", f);
  put_key(f, kPortKey);
  pc::crt::replace_close(r, f);
}

// A rewrite that stopped between moving the old file away and putting the new one in place
// leaves the old file under the backup name.
File* open_or_recover(const Names& names) {
  File* f = pc::crt::fopen(names.cfg, "r");
  if (f) return f;
  if (pc::crt::rename(names.backup, names.cfg) != 0) return nullptr;
  pc::crt::remove(names.temp);
  return pc::crt::fopen(names.cfg, "r");
}

// The key a line of the file stands for in the rewrite: the reader takes a [PRINTER] key and
// then "LPT =" from the same line, so a section line naming both sections gives both; a line
// holding a [PRINTER] key as well can keep only that one.
const Key* rewritten_key(const Section& section, const char* line) {
  const Key* k = section.printer ? printer_key(line) : nullptr;
  if (!k && section.port && std::strstr(line, kPortKey.key)) k = &kPortKey;
  return k;
}

// Copies `in` to `out`, replacing the key lines of the two sections with the current values.
// Reading as text ends at a Ctrl-Z; the bytes from there on are copied as they stand. False when
// `in` could not be read to its end.
bool copy_with_values(File* in, File* out) {
  char line[kLine];
  Section section;
  for (int n; (n = read_piece(in, line)) > 0;) {
    track_section(line, n, &section);
    if (const Key* k = rewritten_key(section, line))
      put_key(out, *k);
    else
      pc::crt::fwrite(line, 1, size_t(n), out);
  }
  pc::crt::setmode(in, pc::crt::kOBinary);
  pc::crt::setmode(out, pc::crt::kOBinary);
  char tail[512];
  for (size_t n; (n = pc::crt::fread(tail, 1, sizeof tail, in)) > 0;)
    pc::crt::fwrite(tail, 1, n, out);
  return pc::crt::ferror(in) == 0;
}

// The result line cannot be seen for long at exit; the standard error handle keeps the news.
void not_saved(const Names& names, const char* why = "keeps its old contents") {
  result_msg(MSG_Result_Filenot, 4);
  char text[kPath + 80];
  int n = std::snprintf(text, sizeof text, "inkdesk: the settings could not be saved; %s %s\n",
                        names.cfg, why);
  if (n > 0) pc::write_stderr(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

}  // namespace

void get_config() {
  Names names;
  if (!names.ok) return;
  File* f = open_or_recover(names);
  if (!f) {
    create_default(names);
    return;
  }
  char line[kLine];
  Section section;
  for (int n; (n = read_piece(f, line)) > 0;) {
    track_section(line, n, &section);
    if (section.printer) {
      if (const Key* k = printer_key(line)) apply(*k, line_value(line, n));
    }
    if (section.port && std::strstr(line, kPortKey.key)) apply(kPortKey, line_value(line, n));
  }
  pc::crt::fclose(f);
}

void put_config() {
  Names names;
  File* in = names.ok ? pc::crt::fopen(names.cfg, "r") : nullptr;
  const pc::crt::Replace r{names.cfg, names.temp, names.backup};
  File* out = in ? pc::crt::replace_open(r, "w") : nullptr;
  if (!out) {
    if (!in) return not_saved(names, "cannot be read");
    pc::crt::fclose(in);
    return not_saved(names);
  }
  bool read_whole = copy_with_values(in, out);
  read_whole = pc::crt::fclose(in) == 0 && read_whole;
  if (!read_whole) {
    pc::crt::replace_abandon(r, out);
    return not_saved(names);
  }
  if (pc::crt::replace_close(r, out) != pc::crt::kReplaced) not_saved(names);
}

void put_config_stop_after_for_tests(int step) {
  pc::crt::replace_stop_after_for_tests(step);
}

void reset_config() {
  std::strcpy(cfg_file, "inkdesk.cfg");
  pc::crt::replace_stop_after_for_tests(0);
}

}  // namespace panel
