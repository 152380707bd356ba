#include "pc/run.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "ink_version.h"
#include "pc/dos/dos.h"
#include "pc/frontend/frontend.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/places.h"
#include "pc/program_file.h"
#include "pc/runtime.h"
#include "pc/settings.h"
#include "pc/trace.h"
#include "pc/usage.h"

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

// The emulator's own command line: what it asked for, or the status to end with at once.
struct Options {
  std::string config;
  std::string web;  // --web [ADDR:]PORT
  bool sim = false;
  int done = -1;  // >= 0: answered (--help, --version) or refused
};

bool g_verbose = false;

Options read_options(int argc, char** argv, const std::string& program, const ProgramInfo& info) {
  Options o;
  auto refuse = [&](const std::string& what) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.c_str(), what.c_str(),
                 program.c_str());
    o.done = kSetupFailed;
    return o;
  };
  // --help and --version anywhere on the line are answered before anything else is done.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(util::help_text(program_help(program, info)).c_str(), stdout);
      o.done = 0;
      return o;
    }
    if (a == "--version") {
      std::printf("%s %s\n", program.c_str(), INK_VERSION);
      o.done = 0;
      return o;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--config" || a.starts_with("--config=")) {
      const bool joined = a.starts_with("--config=");
      if (!joined && i + 1 >= argc) return refuse("--config needs a file");
      o.config = joined ? std::string(a.substr(9)) : argv[++i];
      if (o.config.empty()) return refuse("--config needs a file");
    } else if (a == "--web" || a.starts_with("--web=")) {
      const bool joined = a.starts_with("--web=");
      if (!joined && i + 1 >= argc) return refuse("--web needs [ADDR:]PORT");
      o.web = joined ? std::string(a.substr(6)) : argv[++i];
      if (o.web.empty()) return refuse("--web needs [ADDR:]PORT");
    } else if (a == "--sim" && info.printer) {
      o.sim = true;
    } else if (a == "--verbose" || a == "-v") {
      g_verbose = true;
    } else {
      return refuse("unknown option \"" + quoted(a) + "\"");
    }
  }
  return o;
}

// The built-in settings of the per-user layout, with the user's or the system's file over them.
// A program with a screen makes the user's C: on its first run (and says so once); a tool uses
// it only when it is there.
bool user_layout(const std::string& program, const ProgramInfo& info, bool with_screen,
                 const std::string& file, Settings* settings, std::string* error) {
  Settings over;
  if (!file.empty() && !Settings::load(file, &over, error)) return false;
  const std::string c = user_disk_folder(error);
  if (c.empty()) return false;
  if (with_screen && !over.has("drive.c", "path")) {
    const std::string model = info.panel_disk ? installed().data_dir + "/disk/C" : std::string();
    if (!model.empty() && !file_exists(c) && !file_exists(model)) {
      *error = "the installed files are not there (" + model +
               "); give the machine settings with --config FILE";
      return false;
    }
    bool made = false;
    if (!make_user_disk(c, model, &made, error)) return false;
    if (made)
      complain(program,
               "made your emulated hard disk C: in " + c +
                   (info.panel_disk ? ", as the installer leaves it" : ", with nothing installed"));
  }
  *settings = builtin_settings(installed(), file_exists(c) ? c : std::string());
  if (!file.empty()) settings->merge(over);
  return true;
}

bool uses_the_simulator(const Settings& s) {
  for (const char* port : {"lpt1", "lpt2", "lpt3"})
    if (s.get(port, "endpoint") == "sim") return true;
  return false;
}

// The settings file the order finds (pc/places.h), over the built-in settings or alone; then the
// command line's and the tool's own changes, the state places the settings leave out, and every
// value checked.
bool load_settings(const std::string& program, const Options& o, const ProgramInfo& info,
                   bool with_screen, const ToolOptions& options, Settings* settings,
                   std::string* error) {
  std::string file;
  bool over_builtin = false;
  if (!settings_file(o.config, installed().system_settings, &file, &over_builtin, error))
    return false;
  bool loaded = over_builtin ? user_layout(program, info, with_screen, file, settings, error)
                             : Settings::load(file, settings, error);
  if (loaded && o.sim) settings->set("lpt1", "endpoint", "sim");
  if (loaded && !o.web.empty()) {
    settings->set("display", "frontend", "web");
    settings->set("web", "listen", o.web);
  }
  if (loaded && options.adjust && !options.adjust(*settings, error)) loaded = false;
  if (loaded && uses_the_simulator(*settings) && !fill_user_state(settings, error)) loaded = false;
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

// The program sees its own DOS path: the drive that holds it, else the stand-in for it that DOS
// would find (pc/program_file.h). A program that is neither runs from the root of C:, its own
// folder when the settings give no C:. A tool needs no folder of its own and leaves the drives
// as they are: it is just its name then.
std::string program_dos_path(Machine& m, const std::string& exe, bool with_screen) {
  std::string dos_path = m.dos().dos_path_of(exe);
  if (!dos_path.empty()) return dos_path;
  if (with_screen) {
    dos_path = find_stand_in(m.dos(), name_of(exe));
    if (!dos_path.empty()) return dos_path;
    if (!m.dos().has_drive('C')) m.dos().add_drive('C', folder_of(exe));
  }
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

int run(int argc, char** argv, ProgramMain entry, bool with_screen, const ToolOptions& options,
        const ProgramInfo& info) {
  const std::string exe = host_executable(argc > 0 ? argv[0] : nullptr);
  const std::string program = name_of(exe);
  // A program's command line is the emulator's; a tool reads its own.
  const Options o = with_screen ? read_options(argc, argv, program, info) : Options{};
  if (o.done >= 0) return o.done;
  if (with_screen) argc = std::min(argc, 1);
  Settings settings;
  std::string error;
  if (!load_settings(program, o, info, with_screen, options, &settings, &error))
    return setup_failed(program, error);

  Machine m(settings);
  CurrentMachine use(m);
  if (!ports_usable(m.lpt(), options))
    return setup_failed(program, "the printer ports cannot be set up as the machine settings say");
  const std::string trace =
      with_screen || options.trace ? settings.path("trace", "file") : std::string();
  if (!trace.empty() && !m.trace().open(trace, &error))
    return setup_failed(program, "cannot create the trace file " + trace + ": " + error);
  if (with_screen && !attach_frontend(m, settings, &error)) return setup_failed(program, error);
  if (with_screen)
    m.lpt().report_link_problems([program](const std::string& why) { complain(program, why); });
  const std::string dos_path = program_dos_path(m, exe, with_screen);
  if (!trace.empty() && !m.trace().start(dos_path, &error))
    return setup_failed(program, "cannot write the trace file " + trace + ": " + error);
  return call_main(m, entry, argc, argv, dos_path, program);
}

}  // namespace

int run_program(int argc, char** argv, ProgramMain entry, const ProgramInfo& info) {
  return run(argc, argv, entry, true, ToolOptions{}, info);
}

int run_tool(int argc, char** argv, ProgramMain entry, const ToolOptions& options) {
  return run(argc, argv, entry, false, options, ProgramInfo{});
}

bool verbose() {
  return g_verbose;
}

}  // namespace pc
