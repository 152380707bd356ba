#pragma once
// Serves one printer to the clients of a Unix socket, one request at a time, on the thread that
// calls serve() or run().
#include <memory>
#include <string>
#include <vector>

#include "sim/printer.h"

namespace sim {

class Server {
 public:
  static constexpr int kMaxClients = 16;
  static constexpr int kSendTimeoutMs = 1000;

  // nullptr and *error when the socket cannot be set up.
  static std::unique_ptr<Server> listen(Printer& printer, const std::string& path,
                                        std::string* error);
  ~Server();  // closes every connection and removes the socket
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // One round: waits up to timeout_ms for something to do and does it. false once stopped.
  bool serve(int timeout_ms);
  void run();   // until stop()
  void stop();  // from any thread or a signal handler
  // Peers must run as this user id (the daemon's own unless set).
  void set_peer_uid(unsigned uid) { peer_uid_ = uid; }
  const std::string& path() const { return path_; }
  int refused_peers() const { return refused_peers_; }
  int refused_messages() const { return refused_messages_; }

 private:
  struct Client {
    int fd;
    std::vector<uint8_t> in;
  };
  Server(Printer& printer, std::string path, int listen_fd, int wake_read, int wake_write);
  bool accept_client();         // false when none was waiting
  bool read_client(Client& c);  // false: drop the connection

  Printer& printer_;
  std::string path_;
  int listen_fd_;
  int wake_read_, wake_write_;
  std::vector<Client> clients_;
  unsigned peer_uid_;
  bool stopped_ = false;
  int refused_peers_ = 0;
  int refused_messages_ = 0;
};

}  // namespace sim
