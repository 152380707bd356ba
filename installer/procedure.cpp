// The installation steps. The unzip tool runs as a child program with the installer's standard
// output redirected into PKUNZ.MSG in the target, so its progress lines never reach the
// graphics screen; its exit status decides whether the files are there, since a damaged or
// refused archive, or a disk that fills up, leaves the target without the new panel (and a
// directory installed into before as it was: the tool puts nothing in place until every entry
// is whole).
#include "installer/procedure.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hbox/hbox.h"
#include "installer/dialogs.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/path_entry.h"
#include "installer/port_config.h"
#include "installer/startup_files.h"
#include "installer/window.h"
#include "pc/dos/crt.h"
#include "pc/services.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"

namespace inst {

namespace {

namespace crt = pc::crt;

constexpr char prog_name[] = "inkdesk.zip";
constexpr char pkunzjr_name[] = "pkunzjr.com";
constexpr char kToolArg0[] = "PKUNZJR";
constexpr char kMessages[] = "PKUNZ.MSG";
constexpr char kStartupDir[] = "C:\\";
constexpr uint32_t kMinFree = 300000;
constexpr long kMinMemory = 50000;
constexpr int kPath = 128;

int oldstdout = 0;
bool made_here = false;  // the target directory was made by this installation

bool is_directory(const char* path) {
  crt::ffblk f;
  return crt::findfirst(path, &f, crt::kFaDirec) == 0 && (f.ff_attrib & crt::kFaDirec);
}

// The drive of a path ("C:\QX2740") current, and the path its current directory.
bool enter(const char* path) {
  if (!path[0]) return false;
  crt::setdisk(path[0] - 'A');
  return crt::chdir(path) == 0;
}

// A path joined from two parts; false when it does not fit.
bool join(char (&out)[kPath], const char* a, const char* b) {
  const int n = std::snprintf(out, sizeof out, "%s%s", a, b);
  return n > 0 && n < int(sizeof out);
}

// The tool's output file in a directory (without its trailing "\\").
bool messages_name(char (&out)[kPath], const char* dir) {
  const int n = std::snprintf(out, sizeof out, "%s\\%s", dir, kMessages);
  return n > 0 && n < int(sizeof out);
}

void remove_messages() {
  char name[kPath];
  if (messages_name(name, Install_path)) crt::remove(name);
}

// A directory this installation made holds only what the tool put there before it failed: its
// files, and folders of files. The directory search is one for the whole program, so the names
// are all taken before a folder is gone into.
void empty_made_directory(const std::string& dir, int depth) {
  if (depth > 8) return;
  std::vector<std::string> files, folders;
  crt::ffblk f;
  const std::string pattern = dir + "\\*.*";
  for (int more = crt::findfirst(pattern.c_str(), &f, crt::kFaDirec); more == 0;
       more = crt::findnext(&f))
    ((f.ff_attrib & crt::kFaDirec) ? folders : files).push_back(dir + "\\" + f.ff_name);
  for (const std::string& file : files) crt::remove(file.c_str());
  for (const std::string& folder : folders) {
    empty_made_directory(folder, depth + 1);
    crt::rmdir(folder.c_str());
  }
}

// After a failed unpacking: the target as it was, and the installer's own drive and directory
// current again.
void clean_up() {
  remove_messages();
  crt::chdir("\\");
  if (made_here) {
    empty_made_directory(Install_path, 0);
    crt::rmdir(Install_path);
  }
  made_here = false;
  char own[sizeof invocation_path];
  std::snprintf(own, sizeof own, "%s", invocation_path);
  const size_t n = std::strlen(own);
  if (n > 3 && own[n - 1] == '\\') own[n - 1] = '\0';  // a root keeps its "\"
  if (own[0] && own[1] == ':') enter(own);
}

// A start-up file edit's outcome, added below the messages so far in the help box.
void report(int result, const char* ok, const char* failed) {
  if (result != 0) beep_ng();
  tk::_CW->backcolor = 3;
  tk::hscrollpxy(77, 312, 563, 395, 16);
  result_msg(result != 0 ? failed : ok, result != 0 ? 4 : 0);
  pc::delay(1000);
}

void installing() {
  panel::Outprintf(85, 376, MSG_Installing, 14);
}

}  // namespace

int finddriveandpath() {
  const int d = Install_path[0] - 64;  // "A" is 1
  pc::Regs r;
  r.ax = 0x4408;  // removable media?
  r.bx = uint16_t(d);
  pc::int21(r);
  if (r.cf || r.ax != 1) return 3;
  crt::dfree f;
  crt::getdfree(static_cast<unsigned char>(d), &f);
  if (f.df_sclus == 0xFFFF) return 3;
  const uint32_t free = uint32_t(f.df_avail) * f.df_bsec * f.df_sclus;
  if (free <= kMinFree) return 2;
  if (crt::mkdir(Install_path) != 0) return is_directory(Install_path) ? 1 : 3;
  if (!enter(Install_path)) {
    crt::rmdir(Install_path);
    return 3;
  }
  made_here = true;
  return 0;
}

long FarHeapSize(unsigned long) {
  return long(crt::farcoreleft());  // the run time keeps no free blocks of its own here
}

int shutdown_stdout(int shutdown, const char* szDest) {
  if (!shutdown) {
    if (oldstdout != 0) {
      crt::dup2(oldstdout, 1);
      crt::close(oldstdout);
      oldstdout = 0;
    }
    return 1;
  }
  char name[kPath];
  if (!szDest || !messages_name(name, szDest)) return 0;
  crt::File* made = crt::fopen(name, "w");
  if (!made || crt::fclose(made) != 0) return 0;
  const int fd = crt::open(name, crt::kOReadWrite | crt::kOCreate);
  if (fd < 0) return 0;
  oldstdout = crt::dup(1);
  if (oldstdout < 0 || crt::dup2(fd, 1) != 0) {
    if (oldstdout > 0) crt::close(oldstdout);
    oldstdout = 0;
    crt::close(fd);
    return 0;
  }
  crt::close(fd);
  return 1;
}

int unzip_program(const char* program_name, const char* source_path, const char* dest_path) {
  if (FarHeapSize(kMinMemory) < kMinMemory) return 2;
  char archive[kPath], target[kPath], target_tail[kPath], tool[kPath];
  if (!join(archive, source_path, program_name) || !join(tool, source_path, pkunzjr_name) ||
      !join(target, dest_path, ""))
    return 1;
  DelBackSlashFromPath(target);
  crt::ffblk found;
  if (crt::findfirst(archive, &found, crt::kFaDirec) != 0) return 1;
  if (!join(target_tail, target, "\\") || !shutdown_stdout(1, target)) return 1;
  // The command tail reads "-o <archive> <target>\".
  const int status = crt::spawnl(tool, kToolArg0, "-o", archive, target_tail, nullptr);
  shutdown_stdout(0, target);
  return status == 0 ? 0 : 1;
}

void start_install() {
  installing();
  retcode = int16_t(finddriveandpath());
  if (retcode == 2 || retcode == 3) {
    beep_ng();
    result_msg(retcode == 2 ? MSG_Not_Space : MSG_Cant_Dir, 4);
    return;
  }
  if (retcode == 1) {
    beep_ng();
    made_here = false;
    if (!warning()) {
      mainwin();
      return;
    }
    enter(Install_path);
    mainwin();
    installing();
  }
  AddBackSlashToPath(Install_path);
  retcode = int16_t(unzip_program(prog_name, invocation_path, Install_path));
  DelBackSlashFromPath(Install_path);
  if (retcode != 0) {
    beep_ng();
    result_msg(retcode == 1 ? MSG_Unzip_Err : MSG_Not_Memory, 4);
    clean_up();
    return;
  }
  remove_messages();
  made_here = false;
  if (flag_path) report(add_autoexec(Install_path, kStartupDir), MSG_Path_OK, MSG_Path_Err);
  if (flag_device) report(add_config(Install_path, kStartupDir), MSG_Bidi_OK, MSG_Bidi_Err);
  beep_ok();
  AddBackSlashToPath(Install_path);
  select_port();
  Exit();
}

void reset_procedure_for_tests() {
  if (oldstdout != 0) shutdown_stdout(0, nullptr);
  made_here = false;
}

}  // namespace inst
