// tessasim under load, against the real daemon: pollers that connect for each poll, idle
// clients and clients that send without reading, all at once for a while; then a full table of
// persistent clients. Prints the figures: polls answered and refused, their latency, and the
// daemon's memory. Usage:
//   tessasim-load [--seconds N] [--interval-ms N] [--not-reading N] [--tessasim PATH]
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/server.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"
#include "tests/e2e/e2e_daemon.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using sim::wire::Bytes;

constexpr int kPollers = 64, kIdle = 16;
constexpr int kPersistentRounds = 20;
constexpr int kTimeoutMs = 2000;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// "VmRSS 1234 kB, VmHWM 2345 kB" of a process, from /proc.
std::string memory(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line, rss = "?", hwm = "?";
  while (std::getline(in, line)) {
    auto value = [&](const char* key) {
      std::string v = line.substr(std::strlen(key));
      v.erase(0, v.find_first_not_of(" \t"));
      return v;
    };
    if (line.rfind("VmRSS:", 0) == 0) rss = value("VmRSS:");
    if (line.rfind("VmHWM:", 0) == 0) hwm = value("VmHWM:");
  }
  return "VmRSS " + rss + ", VmHWM " + hwm;
}

int connect_to(const std::string& socket) {
  std::string error;
  return sim::connect_unix(socket, kTimeoutMs, &error);
}

// One request and its answer; false when the daemon refused or gave none.
bool request(int fd, const Bytes& body) {
  Bytes reply;
  return sim::wire::send_frame(fd, body, kTimeoutMs) &&
         sim::wire::recv_frame(fd, &reply, kTimeoutMs) == sim::wire::Recv::ok && !reply.empty() &&
         reply[0] == sim::wire::kDone;
}

// A status read as the panel's poll makes it: open, status, read, close.
bool status_read(int fd) {
  return request(fd, {sim::wire::kOpen}) && request(fd, {sim::wire::kChannelStatus}) &&
         request(fd, {sim::wire::kRead, 0, 200}) && request(fd, {sim::wire::kClose});
}

struct PollerCounts {
  std::vector<double> latency_ms;
  long refused = 0;  // no connection, or no answer on it
};

void poller(const std::string& socket, Clock::time_point end, int interval_ms,
            PollerCounts* counts) {
  auto next = Clock::now();
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    const int fd = connect_to(socket);
    const bool ok = fd >= 0 && status_read(fd);
    const auto t1 = Clock::now();
    if (fd >= 0) close(fd);
    if (ok)
      counts->latency_ms.push_back(ms_between(t0, t1));
    else
      ++counts->refused;
    next += std::chrono::milliseconds(interval_ms);
    const int wait = static_cast<int>(ms_between(Clock::now(), next));
    if (wait > 0) poll(nullptr, 0, wait);
  }
}

// Sends requests and never reads; when the daemon drops it, it connects again.
void non_reader(const std::string& socket, Clock::time_point end, std::atomic<long>* dropped) {
  Bytes burst;
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kControl, 's', 't', 'a', 't', 'u', 's'});
  for (int i = 0; i < 100; ++i) burst.insert(burst.end(), f.begin(), f.end());
  int fd = connect_to(socket);
  while (Clock::now() < end) {
    if (fd < 0) {
      poll(nullptr, 0, 10);
      fd = connect_to(socket);
      continue;
    }
    const ssize_t k = ::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      ++*dropped;
      close(fd);
      fd = -1;
      continue;
    }
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, 50);
    if (p.revents & (POLLHUP | POLLERR)) {
      ++*dropped;
      close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) close(fd);
}

double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * double(sorted.size())))];
}

void mixed_load(const e2e::Daemon& daemon, const std::string& socket, int seconds, int interval_ms,
                int not_reading) {
  std::vector<int> idle;
  for (int i = 0; i < kIdle; ++i) {
    const int fd = connect_to(socket);
    if (fd >= 0 && request(fd, {sim::wire::kStatusRegister})) idle.push_back(fd);
  }
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::atomic<long> dropped{0};
  std::vector<PollerCounts> counts(kPollers);
  std::vector<std::thread> threads;
  for (int i = 0; i < not_reading; ++i) threads.emplace_back(non_reader, socket, end, &dropped);
  for (int i = 0; i < kPollers; ++i)
    threads.emplace_back(poller, socket, end, interval_ms, &counts[size_t(i)]);
  for (auto& t : threads) t.join();
  int idle_served = 0;
  for (int fd : idle) {
    idle_served += request(fd, {sim::wire::kStatusRegister});
    close(fd);
  }
  std::vector<double> all;
  long refused = 0;
  for (const PollerCounts& c : counts) {
    all.insert(all.end(), c.latency_ms.begin(), c.latency_ms.end());
    refused += c.refused;
  }
  std::sort(all.begin(), all.end());
  std::printf(
      "%d s: %d pollers connecting for each poll (one every %d ms each), %d idle, %d not "
      "reading\n",
      seconds, kPollers, interval_ms, kIdle, not_reading);
  std::printf("  polls answered      %zu of %zu (refused or unanswered: %ld)\n", all.size(),
              all.size() + size_t(refused), refused);
  std::printf(
      "  poll latency        median %.2f ms, 99th percentile %.2f ms, worst %.2f ms "
      "(goal: worst under 100 ms)\n",
      percentile(all, 0.5), percentile(all, 0.99), all.empty() ? 0.0 : all.back());
  std::printf("  idle clients        %d of %d still served at the end\n", idle_served, kIdle);
  std::printf("  not reading         dropped %ld times, connecting again each time\n",
              dropped.load());
  std::printf("  daemon memory       %s\n", memory(daemon.pid()).c_str());
}

void persistent(const e2e::Daemon& daemon, const std::string& socket) {
  const int n = sim::Server::kMaxClients;
  std::vector<int> fds;
  for (int i = 0; i < n; ++i) fds.push_back(connect_to(socket));
  long answered = 0, asked = 0;
  std::vector<double> rounds;
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kChannelStatus});
  for (int round = 0; round < kPersistentRounds; ++round) {
    const auto t0 = Clock::now();
    for (int fd : fds)
      if (fd >= 0) ::send(fd, f.data(), f.size(), MSG_NOSIGNAL);
    for (int fd : fds) {
      ++asked;
      Bytes reply;
      if (fd >= 0 && sim::wire::recv_frame(fd, &reply, kTimeoutMs) == sim::wire::Recv::ok &&
          !reply.empty() && reply[0] == sim::wire::kDone)
        ++answered;
    }
    rounds.push_back(ms_between(t0, Clock::now()));
  }
  const std::string after = memory(daemon.pid());
  for (int fd : fds)
    if (fd >= 0) close(fd);
  std::sort(rounds.begin(), rounds.end());
  std::printf(
      "%d persistent clients, %d rounds of one request each, all sent before any answer "
      "is read\n",
      n, kPersistentRounds);
  std::printf("  requests answered   %ld of %ld\n", answered, asked);
  std::printf("  round               median %.2f ms, worst %.2f ms\n", percentile(rounds, 0.5),
              rounds.back());
  std::printf("  daemon memory       %s\n", after.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 15, interval_ms = 20, not_reading = 4;
  std::string exe = TESSASIM_PATH;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0)
      seconds = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--interval-ms") == 0)
      interval_ms = std::max(0, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--not-reading") == 0)
      not_reading = std::max(0, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--tessasim") == 0)
      exe = argv[i + 1];
  }
  char tmpl[] = "/tmp/tessasim-load-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("tessasim-load: mkdtemp");
    return 1;
  }
  const std::string dir = tmpl, socket = dir + "/sock";
  int status = 0;
  {
    e2e::Daemon daemon(e2e::Program{exe}, socket, "");
    if (!daemon.ready()) {
      std::fprintf(stderr, "tessasim-load: %s did not start\n", exe.c_str());
      status = 1;
    } else {
      std::printf("tessasim under load (%s)\n", exe.c_str());
      std::printf("  daemon memory       %s at the start\n", memory(daemon.pid()).c_str());
      mixed_load(daemon, socket, seconds, interval_ms, not_reading);
      persistent(daemon, socket);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}
