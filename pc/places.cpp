#include "pc/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ink_places.h"
#include "pc/settings.h"
#include "util/places.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnFolder = "/inkdesk";

bool exists(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

// A folder below one of the user's base folders.
std::string own_folder(const util::UserFolder& base, std::string* error) {
  const std::string folder = util::user_folder(base, error);
  return folder.empty() ? folder : folder + kOwnFolder;
}

// Copies the regular files and folders of from into to (made), nothing else: a link in the
// model would otherwise lead the user's disk to wherever it points.
bool copy_model(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  fs::create_directory(to, ec);
  for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    const fs::path target = to / it->path().filename();
    if (fs::is_directory(st)) {
      if (!copy_model(it->path(), target, error)) return false;
    } else if (fs::is_regular_file(st)) {
      fs::copy_file(it->path(), target, ec);
      // A copy of a read-only installed file is the user's own, to change.
      if (!ec)
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
    }
    if (ec) break;
  }
  if (ec) *error = ec.message() + " (copying " + from.string() + ")";
  return !ec;
}

// A PC's start-up files before anything is installed on it; the installer adds its lines.
bool fresh_start_up_files(const std::string& folder, std::string* error) {
  const std::pair<const char*, const char*> files[] = {
      {"CONFIG.SYS", "FILES=20\r\nBUFFERS=20\r\n"},
      {"AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS\r\n"},
  };
  for (const auto& [name, text] : files) {
    std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wbx");
    const bool ok = f && std::fputs(text, f) >= 0;
    if ((f && std::fclose(f) != 0) || !ok) {
      *error = "cannot write " + folder + "/" + name + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

const Installed& installed() {
  static const Installed places = [] {
    Installed in{INK_DATA_DIR, INK_LIBEXEC_DIR, INK_SYSTEM_SETTINGS, INK_DOC_DIR};
    // An installed tree that was moved or installed elsewhere finds its own files beside it:
    // <prefix>/bin/<program> has them in <prefix>/share/inkdesk and <prefix>/lib/inkdesk.
    std::error_code ec;
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec && bin.filename() == "bin" && fs::is_directory(bin.parent_path() / "share/inkdesk")) {
      in.data_dir = (bin.parent_path() / "share/inkdesk").string();
      in.libexec_dir = (bin.parent_path() / "lib/inkdesk").string();
      in.doc_dir = (bin.parent_path() / "share/doc/inkdesk").string();
    }
    return in;
  }();
  return places;
}

bool settings_file(const std::string& config_option, const std::string& system_settings,
                   std::string* file, bool* over_builtin, std::string* error) {
  *over_builtin = false;
  file->clear();
  if (!config_option.empty()) return *file = config_option, true;
  if (const char* named = std::getenv("INKPC_CONFIG"); named && *named) return *file = named, true;
  *over_builtin = true;
  std::string why;
  const std::string config = own_folder(util::kConfigHome, &why);
  // A user with no home has no file of their own; a folder that is refused is said.
  if (config.empty() && (std::getenv(util::kConfigHome.variable) || std::getenv("HOME"))) {
    *error = why;
    return false;
  }
  if (!config.empty() && exists(config + "/inkpc.ini"))
    *file = config + "/inkpc.ini";
  else if (exists(system_settings))
    *file = system_settings;
  return true;
}

std::string user_disk_folder(std::string* error) {
  const std::string data = own_folder(util::kDataHome, error);
  return data.empty() ? data : data + "/C";
}

Settings builtin_settings(const Installed& in, const std::string& c) {
  Settings s;
  // The distribution disk, when the programs are installed; it is never written.
  if (const std::string a = in.data_dir + "/disk/A"; exists(a)) {
    s.set("drive.a", "path", a);
    s.set("drive.a", "removable", "yes");
    s.set("drive.a", "readonly", "yes");
  }
  if (!c.empty()) s.set("drive.c", "path", c);
  s.set("lpt1", "endpoint", "auto");
  return s;
}

bool fill_user_state(Settings* s, std::string* error) {
  if (s->has("sim", "state") && s->has("sim", "output")) return true;
  const std::string state = own_folder(util::kStateHome, error);
  if (state.empty()) return false;
  if (!s->has("sim", "state")) s->set("sim", "state", state + "/printer.state");
  if (!s->has("sim", "output")) s->set("sim", "output", state + "/printer-output");
  return true;
}

bool make_user_disk(const std::string& folder, const std::string& model, bool* made,
                    std::string* error) {
  *made = false;
  struct stat st;
  if (::lstat(folder.c_str(), &st) == 0) return true;  // what is there is the user's
  const fs::path target(folder);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    *error = "cannot make " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::string temp = folder + ".new-XXXXXX";
  if (!::mkdtemp(temp.data())) {
    *error = "cannot make a folder beside " + folder + ": " + std::strerror(errno);
    return false;
  }
  ::chmod(temp.c_str(), 0755);
  bool ok = model.empty() ? fresh_start_up_files(temp, error) : copy_model(model, temp, error);
  if (ok && ::rename(temp.c_str(), folder.c_str()) != 0) {
    // Another run made it meanwhile: that one stands.
    ok = errno == EEXIST || errno == ENOTEMPTY;
    if (!ok) *error = "cannot make " + folder + ": " + std::strerror(errno);
  } else if (ok) {
    *made = true;
  }
  fs::remove_all(temp, ec);
  return ok;
}

}  // namespace pc
