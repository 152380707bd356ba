#include "sim/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "sim/unix_socket.h"
#include "sim/wire.h"

namespace sim {

std::unique_ptr<Server> Server::listen(Printer& printer, const std::string& path,
                                       std::string* error) {
  int fd = listen_unix(path, error);
  if (fd < 0) return nullptr;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = "cannot create a pipe";
    close(fd);
    unlink(path.c_str());
    return nullptr;
  }
  return std::unique_ptr<Server>(new Server(printer, path, fd, wake[0], wake[1]));
}

Server::Server(Printer& printer, std::string path, int listen_fd, int wake_read, int wake_write)
    : printer_(printer),
      path_(std::move(path)),
      listen_fd_(listen_fd),
      wake_read_(wake_read),
      wake_write_(wake_write),
      peer_uid_(geteuid()) {}

Server::~Server() {
  for (Client& c : clients_) close(c.fd);
  close(listen_fd_);
  close(wake_read_);
  close(wake_write_);
  unlink(path_.c_str());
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

bool Server::accept_client() {
  int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return false;
  unsigned uid = 0;
  if (!peer_uid(fd, &uid) || uid != peer_uid_ || static_cast<int>(clients_.size()) >= kMaxClients) {
    ++refused_peers_;
    close(fd);
    return true;
  }
  clients_.push_back(Client{fd, {}});
  return true;
}

// Takes what has arrived and answers every whole request in it.
bool Server::read_client(Client& c) {
  uint8_t buf[8192];
  ssize_t k = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
  if (k == 0) return false;
  if (k < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  c.in.insert(c.in.end(), buf, buf + k);
  while (c.in.size() >= 4) {
    const size_t len = wire::frame_length(c.in.data());
    if (len > wire::kMaxBody) {
      ++refused_messages_;
      static const uint8_t kRefusal[] = {wire::kRefused, 't', 'o', 'o', ' ', 'l', 'o', 'n', 'g'};
      wire::send_frame(c.fd, kRefusal, kSendTimeoutMs);
      return false;
    }
    if (c.in.size() < 4 + len) break;
    wire::Bytes response;
    const bool ok = wire::serve(printer_, std::span(c.in).subspan(4, len), &response);
    c.in.erase(c.in.begin(), c.in.begin() + 4 + static_cast<long>(len));
    if (!wire::send_frame(c.fd, response, kSendTimeoutMs)) return false;
    if (!ok) {
      ++refused_messages_;
      return false;
    }
  }
  return true;
}

bool Server::serve(int timeout_ms) {
  if (stopped_) return false;
  std::vector<pollfd> fds;
  fds.push_back({wake_read_, POLLIN, 0});
  fds.push_back({listen_fd_, POLLIN, 0});
  for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
  int r = poll(fds.data(), fds.size(), timeout_ms);
  if (r < 0) return errno == EINTR;
  if (fds[0].revents) {
    stopped_ = true;
    return false;
  }
  // Clients first, in the order polled, then a newcomer.
  std::vector<Client> kept;
  kept.reserve(clients_.size());
  for (size_t i = 0; i < clients_.size(); ++i) {
    Client& c = clients_[i];
    const short ev = fds[i + 2].revents;
    bool keep = true;
    if (ev & POLLIN)
      keep = read_client(c);
    else if (ev & (POLLHUP | POLLERR | POLLNVAL))
      keep = false;
    if (keep)
      kept.push_back(std::move(c));
    else
      close(c.fd);
  }
  clients_.swap(kept);
  if (fds[1].revents & POLLIN)
    for (int i = 0; i < kMaxClients; ++i)
      if (!accept_client()) break;
  return true;
}

}  // namespace sim
