#include "sim/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "sim/unix_socket.h"
#include "sim/wire.h"

namespace sim {
namespace {

wire::Bytes refusal(std::string_view why) {
  wire::Bytes body{wire::kRefused};
  body.insert(body.end(), why.begin(), why.end());
  return wire::frame(body);
}

// A full table needs a descriptor for each client and a few more; a soft limit below that is
// raised as far as the hard one allows.
void allow_descriptors(rlim_t want) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur >= want) return;
  r.rlim_cur = r.rlim_max == RLIM_INFINITY ? want : std::min(want, r.rlim_max);
  setrlimit(RLIMIT_NOFILE, &r);
}

}  // namespace

// A whole request waits and there is room for its answer.
bool Server::can_answer(const Client& c) {
  if (c.in.size() < 4 || c.pending() >= kMaxPending) return false;
  const size_t len = wire::frame_length(c.in.data());
  return len > wire::kMaxBody || c.in.size() >= 4 + len;
}

std::unique_ptr<Server> Server::listen(Printer& printer, const std::string& path,
                                       std::string* error) {
  int fd = listen_unix(path, error);
  if (fd < 0) return nullptr;
  return serve_on(printer, fd, path, true, error);
}

std::unique_ptr<Server> Server::adopt(Printer& printer, int listen_fd, const std::string& path,
                                      std::string* error) {
  return serve_on(printer, listen_fd, path, false, error);
}

std::unique_ptr<Server> Server::serve_on(Printer& printer, int fd, const std::string& path,
                                         bool owns_path, std::string* error) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = "cannot create a pipe";
    close(fd);
    if (owns_path) unlink(path.c_str());
    return nullptr;
  }
  allow_descriptors(kMaxClients + 64);
  return std::unique_ptr<Server>(new Server(printer, path, fd, owns_path, wake[0], wake[1]));
}

Server::Server(Printer& printer, std::string path, int listen_fd, bool owns_path, int wake_read,
               int wake_write)
    : printer_(printer),
      path_(std::move(path)),
      listen_fd_(listen_fd),
      owns_path_(owns_path),
      wake_read_(wake_read),
      wake_write_(wake_write),
      peer_uid_(geteuid()) {}

Server::~Server() {
  for (Client& c : clients_) close(c.fd);
  close(listen_fd_);
  close(wake_read_);
  close(wake_write_);
  if (owns_path_) unlink(path_.c_str());
}

void Server::stop() {
  const char b = 1;
  ssize_t ignored = write(wake_write_, &b, 1);
  (void)ignored;
}

void Server::run() {
  while (serve(-1)) {
  }
}

// Nobody is turned away: a newcomer to a full table takes the place of the client that has been
// quiet longest.
void Server::accept_clients() {
  for (int i = 0; i < kMaxAcceptsPerRound; ++i) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    unsigned uid = 0;
    if (!peer_uid(fd, &uid) || uid != peer_uid_) {
      ++refused_peers_;
      close(fd);
      continue;
    }
    if (static_cast<int>(clients_.size()) >= kMaxClients) drop_gone_clients();
    if (static_cast<int>(clients_.size()) >= kMaxClients) make_room();
    Client c;
    c.fd = fd;
    c.port = printer_.share();
    c.last = Clock::now();
    clients_.push_back(std::move(c));
  }
}

void Server::make_room() {
  auto idlest = std::min_element(clients_.begin(), clients_.end(),
                                 [](const Client& a, const Client& b) { return a.last < b.last; });
  if (idlest == clients_.end()) return;
  ++made_room_;
  close(idlest->fd);
  clients_.erase(idlest);
}

// Clients that hung up but have not had their round yet hold places a newcomer needs.
void Server::drop_gone_clients() {
  std::vector<pollfd> fds;
  fds.reserve(clients_.size());
  for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  std::vector<Client> kept;
  kept.reserve(clients_.size());
  for (size_t i = 0; i < clients_.size(); ++i) {
    Client& c = clients_[i];
    if (!(fds[i].revents & (POLLHUP | POLLERR))) {
      kept.push_back(std::move(c));
      continue;
    }
    carry_out(c);
    close(c.fd);
  }
  clients_.swap(kept);
}

// A client that has hung up can hear nothing more, but what it sent is still carried out, in
// this round: the socket holds a finite amount, and its place is free at once.
void Server::carry_out(Client& c) {
  uint8_t buf[kReadChunk];
  for (;;) {
    const ssize_t k = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    c.in.insert(c.in.end(), buf, buf + k);
  }
  answer(c, false);
}

bool Server::receive(Client& c, Clock::time_point now) {
  uint8_t buf[kReadChunk];
  ssize_t k = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
  if (k < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  if (k == 0) {
    // The client has said all it will: what it sent is still answered.
    c.closing = true;
    return true;
  }
  c.in.insert(c.in.end(), buf, buf + k);
  c.last = now;
  return true;
}

// The whole requests in the input. With keep, a round's share of them, while the client's
// unsent answers stay under the bound, so that one busy client does not hold up the round; the
// rest wait for the next round. Without, for a client that is gone, all of them, no answer kept.
void Server::answer(Client& c, bool keep) {
  Printer& port = c.port ? *c.port : printer_;
  const size_t start = c.out.size();
  size_t used = 0;
  while (c.in.size() - used >= 4 &&
         (!keep || (c.pending() < kMaxPending && c.out.size() - start < kAnswerChunk))) {
    const size_t len = wire::frame_length(c.in.data() + used);
    if (len > wire::kMaxBody) {
      ++refused_messages_;
      const wire::Bytes r = refusal("too long");
      if (keep) c.out.insert(c.out.end(), r.begin(), r.end());
      c.closing = true;
      used = c.in.size();
      break;
    }
    if (c.in.size() - used < 4 + len) break;
    wire::Bytes response;
    const bool ok = wire::serve(port, std::span(c.in).subspan(used + 4, len), &response);
    used += 4 + len;
    if (keep) {
      const wire::Bytes f = wire::frame(response);
      c.out.insert(c.out.end(), f.begin(), f.end());
    }
    if (!ok) {
      ++refused_messages_;
      c.closing = true;
      used = c.in.size();
      break;
    }
  }
  c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(used));
}

bool Server::flush(Client& c, Clock::time_point now) {
  while (c.pending() > 0) {
    ssize_t k = ::send(c.fd, c.out.data() + c.sent, c.pending(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) {
      c.sent += static_cast<size_t>(k);
      c.last = now;
    } else if (k < 0 && errno == EINTR) {
      continue;
    } else {
      if (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
  }
  if (c.sent == c.out.size()) {
    c.out.clear();
    c.sent = 0;
  } else if (c.sent > c.out.size() / 2) {
    c.out.erase(c.out.begin(), c.out.begin() + static_cast<long>(c.sent));
    c.sent = 0;
  }
  return true;
}

// The caller's wait, cut short by the first client whose time-out comes sooner.
int Server::wait_ms(int timeout_ms, Clock::time_point now) const {
  int wait = timeout_ms;
  for (const Client& c : clients_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(c.last - now).count() + idle_ms_;
    const int ms = static_cast<int>(std::clamp<long long>(left, 0, idle_ms_)) + 1;
    if (wait < 0 || ms < wait) wait = ms;
    if (can_answer(c)) wait = 0;  // left over from the last round
  }
  return wait;
}

bool Server::serve(int timeout_ms) {
  if (stopped_) return false;
  std::vector<pollfd> fds;
  fds.reserve(2 + clients_.size());
  fds.push_back({wake_read_, POLLIN, 0});
  fds.push_back({listen_fd_, POLLIN, 0});
  for (const Client& c : clients_) {
    short events = 0;
    if (!c.closing && c.in.size() < kReadChunk) events |= POLLIN;
    if (c.pending() > 0) events |= POLLOUT;
    fds.push_back({c.fd, events, 0});
  }
  const int r = poll(fds.data(), fds.size(), wait_ms(timeout_ms, Clock::now()));
  if (r < 0) return errno == EINTR;
  if (fds[0].revents) {
    stopped_ = true;
    return false;
  }
  const Clock::time_point now = Clock::now();
  std::vector<Client> kept;
  kept.reserve(clients_.size());
  for (size_t i = 0; i < clients_.size(); ++i) {
    Client& c = clients_[i];
    if (step(c, fds[i + 2].revents, now))
      kept.push_back(std::move(c));
    else
      close(c.fd);
  }
  clients_.swap(kept);
  if (fds[1].revents & POLLIN) accept_clients();
  return true;
}

bool Server::step(Client& c, short ev, Clock::time_point now) {
  if (ev & POLLNVAL) return false;
  if (ev & (POLLHUP | POLLERR)) {
    carry_out(c);
    return false;
  }
  bool keep = true;
  if (ev & POLLIN) keep = receive(c, now);
  if (keep && can_answer(c)) answer(c, true);
  if (keep && c.pending() > 0) keep = flush(c, now);
  if (keep && c.pending() >= kMaxPending) {
    ++not_reading_;
    keep = false;
  }
  if (keep && c.closing && c.pending() == 0 && !can_answer(c)) keep = false;
  if (keep && now - c.last >= std::chrono::milliseconds(idle_ms_)) {
    ++idle_closed_;
    keep = false;
  }
  return keep;
}

}  // namespace sim
