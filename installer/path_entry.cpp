// The check boxes and the path field. A typed path is checked before it is kept: besides the
// characters the installer never took, it must name a directory below the root of a fixed-disk
// letter in plain DOS form, since it goes into the unpacker's command tail and into AUTOEXEC.BAT
// and CONFIG.SYS as it stands: a blank would split the command tail, and a drive-relative name,
// ".", ".." or an empty component would put the panel somewhere else than the path says, as a
// device's name ("C:\CON", "C:\NUL\INK") would put it nowhere, and a "%" would be read as a
// variable in the PATH line.
#include "installer/path_entry.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "hbox/hbox.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/window.h"
#include "pc/dos/names.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/editor.h"

namespace inst {

namespace {

constexpr int kPathBytes = 81;
constexpr int kFieldLength = 40;
// Refused in a path. "%" too, though DOS takes it in a name: AUTOEXEC.BAT reads it as the start
// of a variable, so a path holding one would come out of the PATH line changed at the next boot,
// and take the rest of the line with it.
constexpr char kForbidden[] = "/*+=|[];?<>,%";
// What DOS takes in a name besides letters and digits.
constexpr char kNameSpecials[] = "!#$%&'()-@^_`{}~";

char temp_path[kPathBytes];

void toggle(int16_t* flag, int box) {
  result_msg(MSG_Clear, 0);
  *flag = *flag ? 0 : 1;
  draw_mark(box);
}

bool name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || (c && std::strchr(kNameSpecials, c));
}

// One component: a name of at least one character and at most one "." with an extension of at
// least one after it, and no device's name. DOS cuts long names and extensions, as it always did.
bool plain_component(const char* p, size_t n) {
  size_t dot = n;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '.') {
      if (dot != n) return false;
      dot = i;
    } else if (!name_char(p[i])) {
      return false;
    }
  }
  if (dot == 0 || (dot < n && dot + 1 == n)) return false;
  return !pc::dos_device_name(std::string_view(p, n));
}

bool plain_absolute(const char* t) {
  if (t[1] != ':' || t[2] != '\\') return false;
  const char* p = t + 3;
  for (;;) {
    const char* end = std::strchr(p, '\\');
    const size_t len = end ? size_t(end - p) : std::strlen(p);
    if (!plain_component(p, len)) return false;
    if (!end) return true;
    p = end + 1;
  }
}

}  // namespace

void path_sel() {
  toggle(&flag_path, 0);
}

void bidi_sel() {
  toggle(&flag_device, 1);
}

bool check_path(char* typed) {
  if (!typed || std::strlen(typed) <= 3 || std::strpbrk(typed, kForbidden)) return false;
  DelBackSlashFromPath(typed);
  if (typed[0] < 'C' || typed[0] > 'Z') return false;
  return plain_absolute(typed);
}

void install_path() {
  result_msg(MSG_Clear, 0);
  tk::hsetbufcursor(tk::hsetframe, tk::hsetframe, tk::_colormap[14]);
  tk::_CW->forecolor = 15;
  tk::_CW->backcolor = 1;
  tk::_hangulmode = 0;
  tk::_allowfirstdelline = 1;
  tk::_restoreline = 1;
  tk::_key.delafter = 7;  // Ctrl-G
  tk::hsolidbarpxy(200, 210, 520, 226, 1);
  tk::hgotopxy(205, 210);
  std::snprintf(temp_path, sizeof temp_path, "%s", Install_path);
  const int ended = tk::hgetln(temp_path, kFieldLength);
  // Esc keeps the old path; so does an editor that could not start.
  if (ended >= 0 && ended != tk::_key.cancel) {
    if (check_path(temp_path)) {
      std::snprintf(Install_path, sizeof Install_path, "%s", temp_path);
    } else {
      result_msg(MSG_Inval_Dir, 4);
      beep_ng();
    }
  }
  tk::hsetreverse(0);
  tk::_hangulmode = 0;
  path_field();
}

void extract_last_field(char* dst, int size, const char* src) {
  if (!dst || size <= 0) return;
  dst[0] = '\0';
  if (!src) return;
  const char* last = src;
  for (const char* p = src; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
  std::snprintf(dst, size_t(size), "%s", last);
}

void get_environment(const char* envptr) {
  std::snprintf(invocation_path, sizeof invocation_path, "%s", envptr ? envptr : "");
  char component[sizeof invocation_path];  // room for any component, so the cut is exact
  extract_last_field(component, sizeof component, invocation_path);
  invocation_path[std::strlen(invocation_path) - std::strlen(component)] = '\0';
}

void AddBackSlashToPath(char* Path) {
  if (!Path) return;
  const size_t n = std::strlen(Path);
  if ((n == 0 || Path[n - 1] != '\\') && n + 1 < kPathBytes) {
    Path[n] = '\\';
    Path[n + 1] = '\0';
  }
}

void DelBackSlashFromPath(char* Path) {
  if (!Path) return;
  const size_t n = std::strlen(Path);
  if (n > 0 && Path[n - 1] == '\\') Path[n - 1] = '\0';
  for (char* p = Path; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
}

}  // namespace inst
