// inkdesk.cfg: key lines "Key =" padded to 16 columns with the value from column 17, in the
// sections [PRINTER] and [PORT]. The file is replaced through a complete temporary file and a
// backup name, so that at every instant one complete file exists that get_config can find.
#include "panel/printer/config.h"

#include <cstdio>
#include <cstring>

#include "panel/panel.h"
#include "panel/printer/state.h"
#include "pc/dos/crt.h"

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

int stop_after = 0;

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
  int n = 0;
  while (n < kLine - 1) {
    int c = pc::crt::fgetc(f);
    if (c == pc::crt::kEOF) break;
    line[n++] = char(c);
    if (c == '\n') break;
  }
  line[n] = '\0';
  return n;
}

// The section line is the whole of the last line that held a "[".
void track_section(const char* line, int n, char (&section)[kLine]) {
  if (!std::memchr(line, '[', size_t(n))) return;
  std::memcpy(section, line, size_t(n) + 1);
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

bool put_key(File* f, const Key& k) {
  return pc::crt::fprintf(f, k.format, *k.value) >= 0;
}

// A fresh file with every key. Written under the temporary name and renamed into place, so that
// a half-written file never stands under the configuration name.
void create_default(const Names& names) {
  File* f = pc::crt::fopen(names.temp, "w");
  if (!f) return;
  bool ok = pc::crt::fputs("\n[PRINTER]\n", f) >= 0;
  for (const Key& k : kPrinterKeys) ok = put_key(f, k) && ok;
  ok = pc::crt::fputs("\n[PORT]\n", f) >= 0 && ok;
  ok = put_key(f, kPortKey) && ok;
  ok = pc::crt::fclose(f) == 0 && ok;
  if (!ok || pc::crt::rename(names.temp, names.cfg) != 0) pc::crt::remove(names.temp);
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

// Copies `in` to `out`, replacing the key lines of the two sections with the current values.
bool copy_with_values(File* in, File* out) {
  char line[kLine];
  char section[kLine] = "";
  bool ok = true;
  for (int n; (n = read_piece(in, line)) > 0;) {
    track_section(line, n, section);
    const Key* k = nullptr;
    if (std::strstr(section, "[PRINTER]"))
      k = printer_key(line);
    else if (std::strstr(section, "[PORT]") && std::strstr(line, kPortKey.key))
      k = &kPortKey;
    if (k)
      ok = put_key(out, *k) && ok;
    else
      ok = pc::crt::fwrite(line, 1, size_t(n), out) == size_t(n) && ok;
  }
  return ok;
}

void failed(const Names& names) {
  pc::crt::remove(names.temp);
  result_msg(MSG_Result_Filenot, 4);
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
  char section[kLine] = "";
  for (int n; (n = read_piece(f, line)) > 0;) {
    track_section(line, n, section);
    if (std::strstr(section, "[PRINTER]")) {
      if (const Key* k = printer_key(line)) apply(*k, line_value(line, n));
    }
    if (std::strstr(section, "[PORT]") && std::strstr(line, kPortKey.key))
      apply(kPortKey, line_value(line, n));
  }
  pc::crt::fclose(f);
}

void put_config() {
  Names names;
  if (!names.ok) {
    result_msg(MSG_Result_Filenot, 4);
    return;
  }
  File* in = pc::crt::fopen(names.cfg, "r");
  if (!in) {
    result_msg(MSG_Result_Filenot, 4);
    return;
  }
  File* out = pc::crt::fopen(names.temp, "w");
  if (!out) {
    pc::crt::fclose(in);
    result_msg(MSG_Result_Filenot, 4);
    return;
  }
  bool ok = copy_with_values(in, out);
  pc::crt::fclose(in);
  ok = pc::crt::fclose(out) == 0 && ok;
  if (!ok) return failed(names);
  if (stop_after == 1) return;

  pc::crt::remove(names.backup);  // left by an earlier rewrite that could not clean up
  if (pc::crt::rename(names.cfg, names.backup) != 0) return failed(names);
  if (stop_after == 2) return;
  if (pc::crt::rename(names.temp, names.cfg) != 0) {
    pc::crt::rename(names.backup, names.cfg);
    return failed(names);
  }
  if (stop_after == 3) return;
  pc::crt::remove(names.backup);
}

void put_config_stop_after_for_tests(int step) {
  stop_after = step;
}

void reset_config() {
  std::strcpy(cfg_file, "inkdesk.cfg");
  stop_after = 0;
}

}  // namespace panel
