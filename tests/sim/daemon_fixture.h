// A tessasim server on a thread of the test, in a private folder of its own.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"

namespace simtest {

struct PrivateDir {
  std::string path;
  PrivateDir() {
    char tmpl[] = "/tmp/tessasim-test-XXXXXX";
    path = mkdtemp(tmpl);  // mkdtemp makes it 0700
  }
  ~PrivateDir() { std::filesystem::remove_all(path); }
  std::string socket() const { return path + "/sock"; }
};

// A server on its own thread around a local engine.
struct Daemon {
  sim::Engine engine;
  std::unique_ptr<sim::Server> server;
  std::thread thread;
  explicit Daemon(const std::string& path) {
    std::string error;
    server = sim::Server::listen(engine, path, &error);
    if (!server) throw std::runtime_error(error);
  }
  void start() {
    thread = std::thread([this] { server->run(); });
  }
  void stop() {
    if (!thread.joinable()) return;
    server->stop();
    thread.join();
  }
  ~Daemon() { stop(); }
};

// Raw frames to the daemon, for what a well-behaved client never sends.
inline int raw_connect(const std::string& path) {
  std::string error;
  return sim::connect_unix(path, 1000, &error);
}

}  // namespace simtest
