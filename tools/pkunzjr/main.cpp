// pkunzjr: unpacks a zip archive into a folder of the emulated PC's drives, as the installer
// starts it ("pkunzjr -o A:\INKDESK.ZIP C:\QX2740\") or a user does by hand. Its DOS paths go
// through the drives of the machine settings (INKPC_CONFIG) like those of any program here.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ink_version.h"
#include "pc/dos/dos.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "tools/pkunzjr/command_line.h"
#include "tools/pkunzjr/unzip.h"
#include "tools/pkunzjr/usage.h"

namespace {

void error(const std::string& text) {
  std::fprintf(stderr, "pkunzjr: %s\n", text.c_str());
}

int pkunzjr_main(int argc, char** argv) {
  const pkunzjr::CommandLine line = pkunzjr::read_command_line(argc, argv);
  if (!line.error.empty()) {
    error(line.error);
    return pkunzjr::kUsage;
  }
  pkunzjr::Options options = line.options;
  const char* archive = line.archive.c_str();
  const std::string& target = line.target;
  pc::Dos& dos = pc::current().dos();
  std::string host;
  struct stat st;
  if (!dos.resolve(archive, &host) || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error(std::string(archive) + ": no such archive on the drives");
    return pkunzjr::kUsage;
  }
  std::string why;
  zip_t* za = pkunzjr::open_archive(host, &why);
  if (!za) {
    error(std::string(archive) + ": not a whole zip archive (" + why + ")");
    return pkunzjr::kUsage;
  }
  std::string folder = pkunzjr::folder_path(target);
  pc::Dos::Placement place;
  uint16_t err = 0;
  if (pkunzjr::names_a_device(folder)) {
    error(folder + ": names a DOS device, not a folder");
    zip_discard(za);
    return pkunzjr::kUsage;
  }
  if (!dos.resolve_for_writing(folder, &place, &err)) {
    error(folder + ": not a folder on the drives that can be unpacked into");
    zip_discard(za);
    return pkunzjr::kUsage;
  }
  if (place.exists ? !place.is_dir : ::mkdir(place.host.c_str(), 0777) != 0) {
    error(folder + (place.exists ? ": is a file" : ": cannot make the folder"));
    zip_discard(za);
    return pkunzjr::kUsage;
  }
  // What the archive expands to never exceeds the room the drive reports (its free space, or
  // what its settings give it), so an archive that inflates without end cannot fill the host's
  // disk behind the drive.
  pc::Dos::DiskFree room;
  const char drive = folder.size() > 1 && folder[1] == ':' ? folder[0] : dos.current_drive();
  if (dos.disk_free(drive, &room)) options.max_bytes = room.free_bytes;
  std::printf("PKUNZJR %s: unpacking %s into %s\n", INK_VERSION, archive, folder.c_str());
  pkunzjr::Messages messages{[](const std::string& line) { std::printf("%s\n", line.c_str()); },
                             error};
  pkunzjr::Status status = pkunzjr::unpack(za, dos, folder, options, messages);
  zip_discard(za);
  if (status != pkunzjr::kDone && !place.exists) ::rmdir(place.host.c_str());  // if still empty
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version anywhere on the line are answered before anything else is done.
  switch (pkunzjr::read_command_line(argc, argv).ask) {
    case pkunzjr::CommandLine::Ask::help:
      std::fputs(util::help_text(pkunzjr::help_doc()).c_str(), stdout);
      return 0;
    case pkunzjr::CommandLine::Ask::version:
      std::printf("pkunzjr %s\n", INK_VERSION);
      return 0;
    case pkunzjr::CommandLine::Ask::none:
      break;
  }
  return pc::run_tool(argc, argv, pkunzjr_main);
}
