// tessasim: the simulated printer as a daemon, and `tessasim ctl` to change its state.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ink_version.h"
#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"

namespace {

sim::Server* g_server = nullptr;

void on_signal(int) {
  if (g_server) g_server->stop();
}

const char kUsage[] =
    "usage: tessasim [--socket PATH] [--output DIR] [--state \"<words>\"]...\n"
    "       tessasim ctl [--socket PATH] <words>\n"
    "       tessasim --help | --version\n"
    "\n"
    "Runs the simulated Color Tessavolen 2740 on a Unix socket (default %s)\n"
    "for panels whose port endpoint is sim:PATH; ctl sends state and fault words to it.\n"
    "  --socket PATH   the socket; its folder must belong to this user alone\n"
    "  --output DIR    where printed jobs go, one text file a job\n"
    "  --state WORDS   words applied at start (one a line), e.g. \"cartridge black\"\n"
    "Each connection is a port of its own on the one printer: a reply goes only to the client\n"
    "  that asked, every client gets the status packets sent unasked, and a new connection starts\n"
    "  as on a printer just switched on (the restart packet waits). Up to %d clients at once;\n"
    "  a newcomer to a full table takes the place of the one silent longest; a client with\n"
    "  more than %zu KB of answers unread is dropped, one silent for %d s is closed.\n"
    "Words: paper in|out, jam on|off, offline on|off, busy on|off, not-ready on|off,\n"
    "  port-error on|off, error <hex byte>|clear, cartridge none|black|colour,\n"
    "  ink <black> [<cyan> <magenta> <yellow>], reply normal|none|late <n>|short|garbled,\n"
    "  mute status-reports|cartridge|ink|options|none, id default|<text>, power-cycle,\n"
    "  reset, seed <n>, status, jobs.\n";

int usage(std::FILE* to, int status) {
  std::fprintf(to, kUsage, sim::default_socket_path().c_str(), sim::Server::kMaxClients,
               sim::Server::kMaxPending >> 10, sim::Server::kIdleTimeoutMs / 1000);
  return status;
}

int misused(const char* what, const char* arg) {
  std::fprintf(stderr, "tessasim: %s: %.80s (tessasim --help lists the options)\n", what, arg);
  return 2;
}

// --help and --version anywhere on the line are answered before anything else is done.
int asked_for(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
      return usage(stdout, 0);
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tessasim %s\n", INK_VERSION);
      return 0;
    }
  }
  return -1;
}

int run_ctl(int argc, char** argv) {
  std::string path = sim::default_socket_path();
  std::string words;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--socket") == 0 && i + 1 < argc && words.empty()) {
      path = argv[++i];
    } else {
      if (!words.empty()) words += ' ';
      words += argv[i];
    }
  }
  if (words.empty()) return misused("ctl needs words", "none given");
  std::string error;
  auto printer = sim::connect_remote(path, &error);
  if (!printer) {
    std::fprintf(stderr, "tessasim ctl: %s\n", error.c_str());
    return 1;
  }
  std::string reply;
  const bool ok = printer->control(words, &reply);
  if (!reply.empty()) std::fprintf(ok ? stdout : stderr, "%s\n", reply.c_str());
  return ok ? 0 : 1;
}

int run_daemon(int argc, char** argv) {
  std::string path = sim::default_socket_path();
  sim::EngineOptions options;
  std::vector<std::string> states;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--socket") == 0 && has_value)
      path = argv[++i];
    else if (std::strcmp(argv[i], "--output") == 0 && has_value)
      options.output_dir = argv[++i];
    else if (std::strcmp(argv[i], "--state") == 0 && has_value)
      states.push_back(argv[++i]);
    else
      return misused(std::strcmp(argv[i], "--socket") == 0 ||
                             std::strcmp(argv[i], "--output") == 0 ||
                             std::strcmp(argv[i], "--state") == 0
                         ? "option without its value"
                         : "unknown option",
                     argv[i]);
  }
  sim::Engine engine(options);
  engine.set_report(
      [](const std::string& problem) { std::fprintf(stderr, "tessasim: %s\n", problem.c_str()); });
  for (const std::string& s : states) {
    std::string reply;
    if (!engine.control(s, &reply)) {
      std::fprintf(stderr, "tessasim: --state \"%s\": %s\n", s.c_str(), reply.c_str());
      return 1;
    }
  }
  std::string error;
  auto server = sim::Server::listen(engine, path, &error);
  if (!server) {
    std::fprintf(stderr, "tessasim: %s\n", error.c_str());
    return 1;
  }
  g_server = server.get();
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::fprintf(stderr, "tessasim: listening on %s\n", path.c_str());
  server->run();
  g_server = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ctl = argc >= 2 && std::strcmp(argv[1], "ctl") == 0;
  // After ctl everything is words for the printer; only a lone --help or --version is a question.
  if (!ctl || argc == 3)
    if (int status = asked_for(argc, argv); status >= 0) return status;
  if (ctl) return run_ctl(argc, argv);
  return run_daemon(argc, argv);
}
