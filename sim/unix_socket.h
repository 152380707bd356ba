#pragma once
// The Unix socket tessasim listens on: private to its user (a folder only the user can write, the
// socket itself 0600) and talking only to peers of the same user.
#include <string>

namespace sim {

// $XDG_RUNTIME_DIR/tessasim/sock, else (no usable XDG_RUNTIME_DIR) /tmp/tessasim-<uid>/sock;
// listening on it makes its folder, private to the user (0700), and refuses one that is not.
std::string default_socket_path();

// Listens on path; -1 and *error when the folder is not private, the path is taken or too long.
// A stale socket left by a dead daemon is replaced.
int listen_unix(const std::string& path, std::string* error);
// Connects with a bounded wait and checks that the daemon runs as this user; -1 and *error else.
int connect_unix(const std::string& path, int timeout_ms, std::string* error);
// The user id of the process on the other end of a connected socket; false when unknown.
bool peer_uid(int fd, unsigned* uid);
bool peer_is_same_user(int fd);
// The folder of path is a real directory owned by this user that nobody else can write.
bool private_folder(const std::string& path, std::string* error);

}  // namespace sim
