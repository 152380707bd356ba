#pragma once
// Serves one printer to the clients of a Unix socket on the thread that calls serve() or run().
// Each client has a port of its own on the printer (Printer::share), so a reply reaches only the
// client that asked while every client hears the status packets sent unasked. One poll loop with
// an input and an output buffer per client, so that no client waits on another: one that sends
// and never reads is dropped once its unread answers pass a bound, a silent one is closed after
// a time-out, one that hangs up frees its place at once, and when every place is taken the
// longest-idle client makes room for the newcomer.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/printer.h"

namespace sim {

class Server {
 public:
  static constexpr int kMaxClients = 256;
  static constexpr int kIdleTimeoutMs = 30000;       // no byte either way for this long: closed
  static constexpr size_t kMaxPending = 256u << 10;  // unread answers past this: dropped
  static constexpr size_t kReadChunk = 16u << 10;    // input taken from one client in one round
  static constexpr size_t kAnswerChunk = 4u << 10;   // answers made for one client in one round
  static constexpr int kMaxAcceptsPerRound = 64;

  // nullptr and *error when the socket cannot be set up.
  static std::unique_ptr<Server> listen(Printer& printer, const std::string& path,
                                        std::string* error);
  // Serves a socket that is already listening (a service manager's), and leaves it in place.
  static std::unique_ptr<Server> adopt(Printer& printer, int listen_fd, const std::string& path,
                                       std::string* error);
  ~Server();  // closes every connection and removes the socket it made
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // One round: waits up to timeout_ms (-1: until something happens) and does what is due.
  // false once stopped.
  bool serve(int timeout_ms);
  void run();   // until stop()
  void stop();  // from any thread or a signal handler
  // Peers must run as this user id (the daemon's own unless set).
  void set_peer_uid(unsigned uid) { peer_uid_ = uid; }
  void set_idle_timeout_ms(int ms) { idle_ms_ = ms; }
  const std::string& path() const { return path_; }
  // Counters, to read once the server has stopped.
  int refused_peers() const { return refused_peers_; }        // another user
  int refused_messages() const { return refused_messages_; }  // not this protocol
  int idle_closed() const { return idle_closed_; }            // silent past the time-out
  int made_room() const { return made_room_; }                // longest idle, for a newcomer
  int not_reading() const { return not_reading_; }            // unread answers past the bound
  size_t clients() const { return clients_.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    int fd = -1;
    std::unique_ptr<Printer> port;  // its own port; null: the printer's one port, shared
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    size_t sent = 0;         // bytes of out already sent
    bool closing = false;    // no more requests: close once out is sent
    Clock::time_point last;  // the last byte in or out
    size_t pending() const { return out.size() - sent; }
  };
  Server(Printer& printer, std::string path, int listen_fd, bool owns_path, int wake_read,
         int wake_write);
  static std::unique_ptr<Server> serve_on(Printer& printer, int fd, const std::string& path,
                                          bool owns_path, std::string* error);
  static bool can_answer(const Client& c);
  void accept_clients();
  void make_room();
  // What a round does for one client with these poll events; false: drop the connection.
  bool step(Client& c, short events, Clock::time_point now);
  void drop_gone_clients();
  void carry_out(Client& c);
  bool receive(Client& c, Clock::time_point now);  // false: drop the connection
  void answer(Client& c, bool keep);
  bool flush(Client& c, Clock::time_point now);  // false: drop the connection
  int wait_ms(int timeout_ms, Clock::time_point now) const;

  Printer& printer_;
  std::string path_;
  int listen_fd_;
  bool owns_path_;  // the socket file is this server's own, to remove at the end
  int wake_read_, wake_write_;
  std::vector<Client> clients_;
  unsigned peer_uid_;
  int idle_ms_ = kIdleTimeoutMs;
  bool stopped_ = false;
  int refused_peers_ = 0;
  int refused_messages_ = 0;
  int idle_closed_ = 0;
  int made_room_ = 0;
  int not_reading_ = 0;
};

}  // namespace sim
