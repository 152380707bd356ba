// inkdesk.cfg: key lines "Key =" padded to 16 columns with the value from column 17, in the
// sections [PRINTER] (the settings table's cfg keys, in its order) and [PORT]. The file is
// replaced through a complete temporary file and a backup name (pc/dos/replace.h), so that at
// every instant one complete file exists that get_config can find, and a failed write or a full
// disk keeps the old file whole.
#include "panel/printer/config.h"

#include <cstdio>
#include <cstring>

#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "pc/dos/replace.h"
#include "pc/services.h"

namespace panel {

char src_directory[81] = "";
char cfg_file[12] = "inkdesk.cfg";

namespace {

using pc::crt::File;

constexpr int kLine = 80;  // reads take at most 79 characters; longer lines come in pieces
constexpr int kPath = 96;
constexpr const char* kTempFile = "cfg.new";
constexpr const char* kBackupFile = "cfg.old";
constexpr const char* kPortKey = "LPT =";
constexpr int kPorts = 3;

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

// Search order matters: the first key found in a line decides.
const SettingRow* printer_key(const char* line) {
  for (const SettingRow& r : setting_rows())
    if (r.cfg_key && std::strstr(line, r.cfg_key)) return &r;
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

// A value outside its setting's list is ignored; a count is clamped instead.
void apply(int16_t* global, long v, long lo, long hi, bool clamp) {
  if (clamp)
    *global = int16_t(v < lo ? lo : v > hi ? hi : v);
  else if (v >= lo && v <= hi)
    *global = int16_t(v);
}

void apply(const SettingRow& r, long v) {
  apply(r.variable, v, lowest_value(r), highest_value(r), r.is_count);
}

// A fresh file with every key, made only where none stands.
void create_default(const Names& names) {
  const pc::crt::Replace r{names.cfg, names.temp, nullptr};
  File* f = pc::crt::replace_open(r, "w");
  if (!f) return;
  pc::crt::fputs("\n[PRINTER]\n", f);
  for (const SettingRow& s : setting_rows())
    if (s.cfg_key) put_config_key(f, s.cfg_key, *s.variable);
  pc::crt::fputs("\n[PORT]\n", f);
  put_config_key(f, kPortKey, LPT);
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

// The result line cannot be seen for long at exit; the standard error handle keeps the news.
int not_saved(const Names& names, int result) {
  char text[kPath + 80];
  int n = std::snprintf(text, sizeof text, "inkdesk: the settings could not be saved; %s %s\n",
                        names.cfg,
                        result == kConfigUnreadable ? "cannot be read" : "keeps its old contents");
  if (n > 0) pc::write_stderr(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
  return result;
}

}  // namespace

void put_config_key(File* f, const char* key, int value) {
  pc::crt::fprintf(f, "%-16s%d\n", key, value);  // a failed write shows in the stream's error
}

bool copy_config_lines(File* in, File* out,
                       const std::function<bool(const char* line, int n, File* out)>& replace) {
  char line[kLine];
  for (int n; (n = pc::crt::fgetline(line, kLine, in)) > 0;)
    if (!replace(line, n, out)) pc::crt::fwrite(line, 1, size_t(n), out);
  // Reading as text ends at a Ctrl-Z; the bytes from there on go through as they stand.
  pc::crt::setmode(in, pc::crt::kOBinary);
  pc::crt::setmode(out, pc::crt::kOBinary);
  char tail[512];
  for (size_t n; (n = pc::crt::fread(tail, 1, sizeof tail, in)) > 0;)
    pc::crt::fwrite(tail, 1, n, out);
  return pc::crt::ferror(in) == 0;
}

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
  for (int n; (n = pc::crt::fgetline(line, kLine, f)) > 0;) {
    track_section(line, n, &section);
    if (section.printer) {
      if (const SettingRow* r = printer_key(line)) apply(*r, line_value(line, n));
    }
    if (section.port && std::strstr(line, kPortKey))
      apply(&LPT, line_value(line, n), 1, kPorts, false);
  }
  pc::crt::fclose(f);
}

int save_config() {
  Names names;
  File* in = names.ok ? pc::crt::fopen(names.cfg, "r") : nullptr;
  const pc::crt::Replace r{names.cfg, names.temp, names.backup};
  File* out = in ? pc::crt::replace_open(r, "w") : nullptr;
  if (!out) {
    if (!in) return not_saved(names, kConfigUnreadable);
    pc::crt::fclose(in);
    return not_saved(names, kConfigNotSaved);
  }
  // The reader takes a [PRINTER] key and then "LPT =" from the same line, so a section line
  // naming both sections gives both; a line holding a [PRINTER] key as well keeps only that one.
  Section section;
  bool read_whole = copy_config_lines(in, out, [&](const char* line, int n, File* f) {
    track_section(line, n, &section);
    const SettingRow* k = section.printer ? printer_key(line) : nullptr;
    const bool port = !k && section.port && std::strstr(line, kPortKey);
    if (k) put_config_key(f, k->cfg_key, *k->variable);
    if (port) put_config_key(f, kPortKey, LPT);
    return k || port;
  });
  read_whole = pc::crt::fclose(in) == 0 && read_whole;
  if (!read_whole) {
    pc::crt::replace_abandon(r, out);
    return not_saved(names, kConfigNotSaved);
  }
  if (pc::crt::replace_close(r, out) != pc::crt::kReplaced)
    return not_saved(names, kConfigNotSaved);
  return kConfigSaved;
}

void put_config_stop_after_for_tests(int step) {
  pc::crt::replace_stop_after_for_tests(step);
}

void reset_config() {
  std::strcpy(cfg_file, "inkdesk.cfg");
  pc::crt::replace_stop_after_for_tests(0);
}

}  // namespace panel
