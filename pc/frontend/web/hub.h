#pragma once
// Between the browsers (on the server's threads) and the machine (single-threaded): who drives
// and who watches, the input the driver sends, queued until the machine takes it at its next
// pump or idle, the latest picture and the tones, handed to each browser's writer. Every browser
// gets the tiles that changed since the picture it last got, so a slow one skips pictures
// instead of piling them up; a browser that sends garbage or too much, or leaves its messages
// unread, is dropped and nobody else waits for it.
//
// The first browser drives. A watcher asks to drive with `drive`; the driver sees how many ask
// and hands over with `release`, to the one who asked first (or to nobody, when nobody asked:
// then the next `drive` takes the wheel at once). A driver that leaves hands over the same way.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pc/frontend/scanout.h"
#include "pc/frontend/web/sockets.h"

namespace pc::web {

struct HubLimits {
  size_t max_clients = 32;
  double messages_per_second = 300;  // sustained, per browser
  double burst = 600;                // messages a browser may send at once
  size_t max_pending_texts = 256;    // messages to a browser it has not taken yet
  size_t max_input = 256;            // input events waiting for the machine
};

struct InputEvent {
  enum Kind { key, mods, move, press } kind = key;  // press: a button down or up
  uint16_t word = 0;
  uint8_t flags = 0;
  int x = 0, y = 0, button = 0;
  bool down = false;
};

class Hub final : public SocketSide {
 public:
  explicit Hub(HubLimits limits = {}) : limits_(limits) {}

  // SocketSide, on the server's threads.
  uint64_t open_socket(uint64_t now_ms) override;
  bool socket_frame(uint64_t id, int bits, std::string_view data, uint64_t now_ms) override;
  bool socket_output(uint64_t id, std::vector<Message>* out, int timeout_ms) override;
  void close_socket(uint64_t id) override;

  // The page's title, sent to each browser as it comes (the program's name, as the window's).
  void set_title(std::string title);

  // The machine's side.
  // The picture now on the screen (a text mode, width 0, is not sent: the last picture stays).
  void publish(const IndexFrame& frame);
  // Moves the waiting input into *out (emptied first).
  void take_input(std::vector<InputEvent>* out);
  // Waits up to ms for input; true when some is waiting.
  bool wait_input(unsigned ms);
  void tone(unsigned hz, unsigned ms);
  // Says goodbye to every browser and takes no more.
  void end(std::string_view why);

  size_t clients() const;
  uint64_t driver() const;
  // The largest packet sent, for the figures.
  size_t largest_frame() const;

 private:
  struct Picture {
    IndexFrame frame;
    uint64_t serial = 0;
  };
  using Packet = std::shared_future<std::shared_ptr<const std::string>>;
  struct Client {
    double tokens = 0;
    uint64_t last_ms = 0;
    bool asked = false;
    bool closing = false;  // dropped or ended: what it still has goes, then it is closed
    std::deque<std::string> texts;
    std::string last_state;  // the state message it got last: a new one only when it differs
    std::shared_ptr<const Picture> shown;
  };

  // All under mu_.
  void send_states();  // to each browser whose state changed, then settle()
  void state_round();
  void queue_text(uint64_t id, Client& c, std::string text);
  void hand_over();  // the wheel to the first who asked, or to nobody
  // A browser is to be closed: it gets nothing more in, and a driver's wheel goes on (settle).
  void mark_closing(uint64_t id, Client& c);
  void settle();

  const HubLimits limits_;
  mutable std::mutex mu_;
  std::condition_variable output_ready_, input_ready_;
  std::map<uint64_t, Client> clients_;
  uint64_t next_id_ = 1;
  uint64_t driver_ = 0;
  std::deque<uint64_t> asking_;
  std::vector<InputEvent> input_;
  std::shared_ptr<const Picture> latest_;
  uint64_t serial_ = 0;
  // Packets to the latest picture, by the serial a browser has (0: nothing): browsers that
  // showed the same picture share one packing.
  std::map<uint64_t, Packet> packets_;
  bool ended_ = false;
  bool driver_lost_ = false;  // the driver is being closed: settle() hands over
  std::string title_;
  size_t largest_frame_ = 0;
};

}  // namespace pc::web
