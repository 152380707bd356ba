// tessasim: the simulated printer as a daemon, and `tessasim ctl` to change its state.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "ink_version.h"
#include "sim/command_line.h"
#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"

namespace {

sim::Server* g_server = nullptr;

void on_signal(int) {
  if (g_server) g_server->stop();
}

const char kUsage[] =
    "usage: tessasim [--socket PATH] [--output DIR] [--state FILE] [--words \"<words>\"]...\n"
    "       tessasim ctl [--socket PATH] <words>\n"
    "       tessasim --help | --version\n"
    "\n"
    "Runs the simulated Color Tessavolen 2740 on a Unix socket (default %s)\n"
    "for panels whose port endpoint is sim:PATH; ctl sends state and fault words to it.\n"
    "  --socket PATH   the socket; its folder must belong to this user alone\n"
    "  --output DIR    where printed jobs go, one text file a job\n"
    "  --state FILE    where the printer keeps its settings and ink levels between runs, as a\n"
    "                  real one does (without it, nothing is kept); a factory reset starts afresh\n"
    "  --words WORDS   words applied at start (one a line), e.g. \"cartridge black\"\n"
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

int misused(const std::string& what, const std::string& arg) {
  std::fprintf(stderr, "tessasim: %s: %.80s (tessasim --help lists the options)\n", what.c_str(),
               arg.c_str());
  return 2;
}

int run_ctl(const sim::CommandLine& line) {
  const std::string& path = line.socket;
  std::string error;
  auto printer = sim::connect_remote(path, &error);
  if (!printer) {
    std::fprintf(stderr, "tessasim ctl: %s\n", error.c_str());
    return 1;
  }
  std::string reply;
  const bool ok = printer->control(line.words, &reply);
  if (!reply.empty()) std::fprintf(ok ? stdout : stderr, "%s\n", reply.c_str());
  return ok ? 0 : 1;
}

int run_daemon(const sim::CommandLine& line) {
  const std::string& path = line.socket;
  sim::EngineOptions options;
  options.output_dir = line.output;
  options.state_file = line.state_file;
  options.report = [](const std::string& problem) {
    std::fprintf(stderr, "tessasim: %s\n", problem.c_str());
  };
  sim::Engine engine(options);
  for (const std::string& s : line.start_words) {
    std::string reply;
    if (!engine.control(s, &reply)) {
      std::fprintf(stderr, "tessasim: --words \"%s\": %s\n", s.c_str(), reply.c_str());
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
  const sim::CommandLine line = sim::read_command_line(argc, argv);
  switch (line.mode) {
    case sim::CommandLine::Mode::help:
      return usage(stdout, 0);
    case sim::CommandLine::Mode::version:
      std::printf("tessasim %s\n", INK_VERSION);
      return 0;
    case sim::CommandLine::Mode::misused:
      return misused(line.problem, line.argument);
    case sim::CommandLine::Mode::ctl:
      return run_ctl(line);
    case sim::CommandLine::Mode::daemon:
      break;
  }
  return run_daemon(line);
}
