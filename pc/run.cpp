#include "pc/run.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/frontend/frontend.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/settings.h"
#include "pc/trace.h"

namespace pc {

namespace {

constexpr int kSetupFailed = 2;

std::string host_executable(const char* argv0) {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) return std::string(buf.data(), size_t(n));
  return argv0 ? argv0 : "";
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool file_exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

void complain(const std::string& program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), what.c_str());
}

int setup_failed(const std::string& program, const std::string& what) {
  complain(program, what);
  return kSetupFailed;
}

// INKPC_CONFIG, else inkpc.ini beside the executable, else the built-in defaults; then the
// tool's own changes, and every value checked.
bool load_settings(const std::string& exe, const ToolOptions& options, Settings* settings,
                   std::string* error) {
  const char* named = std::getenv("INKPC_CONFIG");
  const std::string beside = folder_of(exe) + "/inkpc.ini";
  bool loaded = true;
  if (named && *named)
    loaded = Settings::load(named, settings, error);
  else if (file_exists(beside))
    loaded = Settings::load(beside, settings, error);
  if (loaded && options.adjust && !options.adjust(*settings, error)) loaded = false;
  return loaded && settings->check(error) && Dos::check_drives(*settings, error);
}

// The ports have said what went wrong on stderr already. A tool that says itself when the
// printer on its port cannot be reached runs on without it; wrong state words stay an error.
bool ports_usable(const Lpt& lpt, const ToolOptions& options) {
  return lpt.setup_errors().empty() || (options.unreachable_ports && !lpt.state_errors());
}

bool attach_frontend(Machine& m, const Settings& settings, std::string* error) {
  std::unique_ptr<Frontend> fe =
      make_frontend(settings.get("display", "frontend", "sdl"), m, settings, error);
  if (!fe) return false;
  m.set_frontend(std::move(fe));
  return true;
}

// The program sees its own DOS path; a program on no drive runs from the root of C:. A tool
// needs no folder of its own and leaves the drives as they are: it is just its name then.
std::string program_dos_path(Machine& m, const std::string& exe, bool with_screen) {
  std::string dos_path = m.dos().dos_path_of(exe);
  if (!dos_path.empty()) return dos_path;
  if (with_screen) m.dos().add_drive('C', folder_of(exe));
  std::string upper = name_of(exe);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return (with_screen ? "C:\\" : "") + upper;
}

// Calls the program's main with argv[0] its DOS path: its exit status, also for an exit() from
// deep inside.
int call_main(Machine& m, ProgramMain entry, int argc, char** argv, const std::string& dos_path,
              const std::string& program) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.emplace_back();
  args[0] = dos_path;
  std::vector<char*> av;
  for (std::string& a : args) av.push_back(a.data());
  av.push_back(nullptr);

  try {
    int status = entry(int(args.size()), av.data());
    m.runtime().exit(status);  // a return from main ends the program the same way
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const std::exception& e) {
    complain(program, std::string("internal error: ") + e.what());
    return 1;
  }
}

int run(int argc, char** argv, ProgramMain entry, bool with_screen, const ToolOptions& options) {
  const std::string exe = host_executable(argc > 0 ? argv[0] : nullptr);
  const std::string program = name_of(exe);
  Settings settings;
  std::string error;
  if (!load_settings(exe, options, &settings, &error)) return setup_failed(program, error);

  Machine m(settings);
  CurrentMachine use(m);
  if (!ports_usable(m.lpt(), options))
    return setup_failed(program, "the printer ports cannot be set up as the machine settings say");
  const std::string trace =
      with_screen || options.trace ? settings.path("trace", "file") : std::string();
  if (!trace.empty() && !m.trace().open(trace, &error))
    return setup_failed(program, "cannot create the trace file " + trace + ": " + error);
  if (with_screen && !attach_frontend(m, settings, &error)) return setup_failed(program, error);
  const std::string dos_path = program_dos_path(m, exe, with_screen);
  if (!trace.empty() && !m.trace().start(dos_path, &error))
    return setup_failed(program, "cannot write the trace file " + trace + ": " + error);
  return call_main(m, entry, argc, argv, dos_path, program);
}

}  // namespace

int run_program(int argc, char** argv, ProgramMain entry) {
  return run(argc, argv, entry, true, ToolOptions{});
}

int run_tool(int argc, char** argv, ProgramMain entry, const ToolOptions& options) {
  return run(argc, argv, entry, false, options);
}

}  // namespace pc
