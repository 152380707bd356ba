#include "pc/program_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "pc/dos/dos.h"
#include "pc/places.h"
#include "pc/settings.h"
#include "util/text.h"

namespace pc {

namespace {

constexpr size_t kMaxBatchBytes = 64 * 1024;

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool regular_file(const std::string& host, bool* executable) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *executable = (st.st_mode & 0111) != 0;
  return true;
}

// The base name of a DOS program file, lower case, without its extension.
std::string base_name(std::string_view dos_name) {
  const size_t cut = dos_name.find_last_of("\\/:");
  if (cut != std::string_view::npos) dos_name.remove_prefix(cut + 1);
  const std::string u = upper(dos_name);
  std::string_view base = u;
  if (base.ends_with(".COM") || base.ends_with(".EXE")) base.remove_suffix(4);
  return lower(base);
}

}  // namespace

std::string installed_program(const Settings& s, std::string_view dos_name) {
  const std::string name = base_name(dos_name);
  if (name.empty()) return {};
  if (s.has("programs", name)) return s.get("programs", name);
  // Only names DOS could spell: nothing that walks out of the folder.
  if (name.find_first_of("/.") != std::string::npos) return {};
  bool executable = false;
  const std::string host = installed().libexec_dir + "/" + name;
  return regular_file(host, &executable) && executable ? host : std::string();
}

std::vector<std::string> batch_search_path(std::string_view autoexec) {
  std::string path;
  while (!autoexec.empty()) {
    const size_t nl = autoexec.find('\n');
    std::string line = upper(util::trim(autoexec.substr(0, nl)));
    autoexec.remove_prefix(nl == std::string_view::npos ? autoexec.size() : nl + 1);
    if (!line.empty() && line.front() == '@') line.erase(0, 1);
    std::string_view l = util::trim(line);
    if (l.starts_with("SET ")) {
      // SET names the variable up to the "=", blanks and all: "SET PATH =" sets another one.
      l = util::trim(l.substr(4));
      if (!l.starts_with("PATH=")) continue;
      l.remove_prefix(5);
    } else if (l.starts_with("PATH") && l.size() > 4 && (l[4] == ' ' || l[4] == '=')) {
      l = util::trim(l.substr(5));
    } else {
      continue;
    }
    std::string value(util::trim(l));
    for (size_t at = value.find("%PATH%"); at != std::string::npos;
         at = value.find("%PATH%", at + path.size()))
      value.replace(at, 6, path);
    path = value == ";" ? std::string() : value;
  }
  std::vector<std::string> folders;
  for (size_t i = 0; i <= path.size();) {
    const size_t end = std::min(path.find(';', i), path.size());
    std::string folder(util::trim(std::string_view(path).substr(i, end - i)));
    if (!folder.empty()) folders.push_back(folder.back() == '\\' ? folder : folder + "\\");
    i = end + 1;
  }
  return folders;
}

std::string find_stand_in(const Dos& dos, std::string_view name) {
  std::vector<std::string> folders;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (dos.has_drive(c)) folders.push_back(std::string(1, c) + ":\\");
  std::string host, text, why;
  if (dos.resolve("C:\\AUTOEXEC.BAT", &host) && read_host_text(host, kMaxBatchBytes, &text, &why))
    for (std::string& f : batch_search_path(text)) folders.push_back(std::move(f));
  const std::string base = upper(name);
  for (const std::string& folder : folders) {
    for (const char* ext : {"", ".COM", ".EXE"}) {
      const std::string dos_path = folder + base + ext;
      bool executable = false;
      if (dos.resolve(dos_path, &host) && regular_file(host, &executable) && !executable)
        return dos_path;
    }
  }
  return {};
}

}  // namespace pc
