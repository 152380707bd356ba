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
#include "sim/usage.h"

namespace {

sim::Server* g_server = nullptr;

void on_signal(int) {
  if (g_server) g_server->stop();
}

int usage(std::FILE* to, int status) {
  std::fputs(util::help_text(sim::daemon_help(sim::default_socket_path())).c_str(), to);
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
  // A service manager's socket (socket activation) is served in place of --socket.
  std::string error, given;
  const int inherited = sim::inherited_socket(&given, &error);
  if (inherited == -2) {
    std::fprintf(stderr, "tessasim: %s\n", error.c_str());
    return 1;
  }
  auto server = inherited >= 0 ? sim::Server::adopt(engine, inherited, given, &error)
                               : sim::Server::listen(engine, path, &error);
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
  std::fprintf(stderr, "tessasim: listening on %s%s\n", server->path().c_str(),
               inherited >= 0 ? " (the service manager's socket)" : "");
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
