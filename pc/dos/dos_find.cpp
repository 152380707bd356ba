// Directory search with DOS wildcards (find first / find next) into the disk transfer area.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "pc/dos/dos_impl.h"

namespace pc {

namespace {

// A name or pattern in the 11-character blank-padded form, "*" widened to "?"s.
bool fcb_form(std::string_view name, char out[11]) {
  std::memset(out, ' ', 11);
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != ext.npos) return false;
  auto fill = [](std::string_view part, char* to, size_t width) {
    for (size_t i = 0; i < part.size(); ++i) {
      if (part[i] == '*') {
        std::memset(to + i, '?', width - i);
        return;
      }
      char c = part[i];
      to[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
  };
  fill(base, out, 8);
  fill(ext, out + 8, 3);
  return true;
}

bool matches(const char pat[11], const char name[11]) {
  for (int i = 0; i < 11; ++i)
    if (pat[i] != '?' && pat[i] != name[i]) return false;
  return true;
}

void fill_dta(uint8_t* dta, const std::pair<std::string, std::string>& match) {
  const auto& [host, dos] = match;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
  std::memset(dta + 0x15, 0, 43 - 0x15);
  dta[0x15] = attributes_of(st.st_mode);
  std::tm tm{};
  time_t t = st.st_mtime;
  ::localtime_r(&t, &tm);
  int year = std::clamp(tm.tm_year + 1900 - 1980, 0, 127);
  uint16_t time = uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  uint16_t date = uint16_t(year << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  uint32_t size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<off_t>(st.st_size, 0x7FFFFFFF));
  dta[0x16] = uint8_t(time);
  dta[0x17] = uint8_t(time >> 8);
  dta[0x18] = uint8_t(date);
  dta[0x19] = uint8_t(date >> 8);
  for (int i = 0; i < 4; ++i) dta[0x1A + i] = uint8_t(size >> (8 * i));
  std::memcpy(dta + 0x1E, dos.c_str(), std::min<size_t>(dos.size() + 1, 13));
}

}  // namespace

void dos_find_service(Dos::Impl& d, Regs& r, void* dsdx) {
  auto fail = [&r](uint16_t code) {
    r.cf = true;
    r.ax = code;
  };
  uint8_t* dta = d.dta ? d.dta : d.default_dta.data();
  if (r.ah() == 0x1A) {
    d.dta = static_cast<uint8_t*>(dsdx);
    return;
  }
  if (r.ah() == 0x4F) {
    if (d.found_next >= d.found.size()) return fail(0x12);
    fill_dta(dta, d.found[d.found_next++]);
    return;
  }
  d.found.clear();
  d.found_next = 0;
  const char* p = static_cast<const char*>(dsdx);
  if (!p) return fail(kErrPathNotFound);
  std::string_view path = p;
  size_t cut = path.find_last_of("\\/:");
  std::string dir(cut == std::string_view::npos ? "." : path.substr(0, cut + 1));
  std::string_view pattern = cut == std::string_view::npos ? path : path.substr(cut + 1);
  char pat[11];
  if (!fcb_form(pattern, pat)) return fail(kErrFileNotFound);
  DosName n = resolve_name(d, dir);
  if (n.error) return fail(n.error);
  if (!n.device.empty() || !n.is_dir) return fail(kErrPathNotFound);

  bool want_dirs = r.cx & 0x10;
  std::string prefix = n.drive + std::string(":\\") + n.dos + (n.dos.empty() ? "" : "\\");
  std::vector<std::string> names;
  if (DIR* dp = ::opendir(n.host.c_str())) {
    while (dirent* e = ::readdir(dp)) names.emplace_back(e->d_name);
    ::closedir(dp);
  }
  std::sort(names.begin(), names.end());  // of case twins, the same one wins every time
  for (const std::string& name : names) {
    std::string dos, upper = name;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    char form[11];
    // Only names DOS can spell are seen; links are seen only when they stay inside the drive.
    if (name == "." || name == ".." || !dos_component(name, &dos) || dos != upper ||
        !fcb_form(dos, form) || !matches(pat, form))
      continue;
    bool seen = false;
    for (const auto& f : d.found) seen = seen || f.second == dos;
    DosName e = resolve_name(d, prefix + dos);
    if (seen || e.error || !e.exists || (e.is_dir && !want_dirs)) continue;
    d.found.emplace_back(e.host, dos);
  }
  std::sort(d.found.begin(), d.found.end(),
            [](const auto& x, const auto& y) { return x.second < y.second; });
  if (d.found.empty()) return fail(kErrFileNotFound);
  fill_dta(dta, d.found[d.found_next++]);
}

}  // namespace pc
