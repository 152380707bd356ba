#include "sim/unix_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "util/places.h"

namespace sim {
namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool make_address(const std::string& path, sockaddr_un* a, std::string* error) {
  std::memset(a, 0, sizeof *a);
  a->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof a->sun_path) {
    *error = "socket path is empty or longer than " + std::to_string(sizeof a->sun_path - 1) +
             " bytes: " + path;
    return false;
  }
  std::memcpy(a->sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string errno_text(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string default_socket_path() {
  const std::string runtime = util::runtime_folder();
  if (!runtime.empty()) return runtime + "/tessasim/sock";
  return "/tmp/tessasim-" + std::to_string(geteuid()) + "/sock";
}

bool private_folder(const std::string& path, std::string* error) {
  const std::string dir = folder_of(path);
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    *error = errno_text("cannot use the folder", dir);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
    *error = "the socket folder " + dir +
             " must be a directory owned by this user that no one else can write";
    return false;
  }
  return true;
}

bool peer_uid(int fd, unsigned* uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  *uid = cred.uid;
  return true;
}

bool peer_is_same_user(int fd) {
  unsigned uid = 0;
  return peer_uid(fd, &uid) && uid == geteuid();
}

int listen_unix(const std::string& path, std::string* error) {
  sockaddr_un addr;
  if (!make_address(path, &addr, error)) return -1;
  // The default folder is made here, private from the start.
  if (path == default_socket_path()) {
    const std::string dir = folder_of(path);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = errno_text("cannot create", dir);
      return -1;
    }
  }
  if (!private_folder(path, error)) return -1;

  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *error = path + " exists and is not a socket";
      return -1;
    }
    std::string ignored;
    int probe = connect_unix(path, 500, &ignored);
    if (probe >= 0) {
      close(probe);
      *error = "a tessasim already listens on " + path;
      return -1;
    }
    unlink(path.c_str());
  }

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = errno_text("cannot create a socket for", path);
    return -1;
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *error = errno_text("cannot bind", path);
    close(fd);
    return -1;
  }
  // A deep backlog: clients that connect for each request come in bursts.
  if (chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
    *error = errno_text("cannot listen on", path);
    close(fd);
    unlink(path.c_str());
    return -1;
  }
  return fd;
}

int connect_unix(const std::string& path, int timeout_ms, std::string* error) {
  sockaddr_un addr;
  if (!make_address(path, &addr, error)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno_text("cannot create a socket for", path);
    return -1;
  }
  // A blocking connect waits for room in a busy daemon's backlog, up to the send time-out.
  timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *error = errno_text("cannot connect to tessasim at", path);
    close(fd);
    return -1;
  }
  if (!peer_is_same_user(fd)) {
    *error = "the tessasim at " + path + " runs as another user";
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace sim
