// tessasim: the simulated printer as a daemon, and `tessasim ctl` to change its state.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"

namespace {

sim::Server* g_server = nullptr;

void on_signal(int) {
  if (g_server) g_server->stop();
}

int usage() {
  std::fputs(
      "usage: tessasim [--socket PATH] [--output DIR] [--state \"<words>\"]...\n"
      "       tessasim ctl [--socket PATH] <words>\n",
      stderr);
  return 2;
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
  if (words.empty()) return usage();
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
      return usage();
  }
  sim::Engine engine(options);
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
  if (argc >= 2 && std::strcmp(argv[1], "ctl") == 0) return run_ctl(argc, argv);
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage();
    return 0;
  }
  return run_daemon(argc, argv);
}
