/*
 * Shares one screen and one input queue among several browsers, of which at most one drives at a
 * time. socket_frame turns the driver's messages into events that take_input collects; publish
 * replaces the latest picture and wakes the socket_output calls, which bring each browser from the
 * picture it shows to the newest. One mutex guards the shared state and is given up only while
 * waiting and while a frame is packed. The helpers from queue_text on take no lock and need their
 * caller to hold it.
 */
#include "pc/frontend/web/hub.h"

#include <algorithm>

#include "pc/frontend/web/frame_packet.h"
#include "pc/frontend/web/protocol.h"

namespace pc::web {

namespace {
constexpr int kFin = 0x80, kOpcode = 0x0F;
constexpr int kText = 0x1, kClose = 0x8, kPing = 0x9, kPong = 0xA;
}  // namespace

uint64_t Hub::open_socket(uint64_t now_ms) {
  std::lock_guard<std::mutex> lock(mu_);
  // 0 means refused here, and in driver_ it means that nobody drives.
  if (ended_ || clients_.size() >= limits_.max_clients) return 0;
  const uint64_t id = next_id_++;
  Client& c = clients_[id];
  c.tokens = limits_.burst;
  c.last_ms = now_ms;
  if (!title_.empty()) queue_text(id, c, title_message(title_));
  // The first browser drives without asking; send_states then tells everyone.
  if (!driver_) driver_ = id;
  send_states();
  return id;
}

bool Hub::socket_frame(uint64_t id, int bits, std::string_view data, uint64_t now_ms) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = clients_.find(id);
  if (it == clients_.end() || it->second.closing) return false;
  Client& c = it->second;
  // A browser refused once is closed by the server; until then it gets nothing more, and a
  // driver hands over at once.
  auto drop = [&] {
    mark_closing(id, c);
    // If this browser was driving, the next in line takes over now, before its socket is closed.
    settle();
    return false;
  };
  // Time earns messages back up to the burst: at 100 a second, 50 ms earn 5. The test keeps the
  // unsigned subtraction from wrapping when now_ms is behind last_ms.
  if (now_ms > c.last_ms)
    c.tokens = std::min(limits_.burst,
                        c.tokens + double(now_ms - c.last_ms) * limits_.messages_per_second / 1000);
  c.last_ms = std::max(c.last_ms, now_ms);
  if (c.tokens < 1) return drop();  // too many messages
  c.tokens -= 1;
  const int op = bits & kOpcode;
  if (op == kClose) return drop();
  // Whole pings and pongs are accepted without effect, though each has used up a token above.
  if ((bits & kFin) && (op == kPing || op == kPong) && data.size() <= kMaxClientMessage)
    return true;
  // Anything but a whole text message of our grammar is garbage: fragments, binary, RSV bits.
  ClientMessage m;
  if ((bits & ~kFin) != kText || !(bits & kFin) || !parse_client_message(data, &m)) return drop();

  switch (m.kind) {
    case ClientMessage::drive:
      if (driver_ == id) break;
      if (!driver_) {
        asking_.erase(std::remove(asking_.begin(), asking_.end(), id), asking_.end());
        c.asked = false;
        driver_ = id;
      } else if (!c.asked) {
        // The flag keeps a browser in the queue at most once, however often it asks.
        c.asked = true;
        asking_.push_back(id);
      }
      send_states();
      break;
    case ClientMessage::release:
      if (driver_ == id) {
        hand_over();
      } else if (c.asked) {
        c.asked = false;
        asking_.erase(std::remove(asking_.begin(), asking_.end(), id), asking_.end());
      }
      send_states();
      break;
    default: {
      if (driver_ != id) break;  // a watcher's keys and clicks do nothing
      InputEvent e;
      e.flags = m.flags, e.word = m.word, e.x = m.x, e.y = m.y, e.button = m.button;
      e.kind = m.kind == ClientMessage::key    ? InputEvent::key
               : m.kind == ClientMessage::mods ? InputEvent::mods
               : m.kind == ClientMessage::move ? InputEvent::move
                                               : InputEvent::press;
      e.down = m.kind == ClientMessage::down;
      if (e.kind == InputEvent::key && !e.word) {
        e.kind = InputEvent::mods;  // a key the BIOS does not report: only its modifiers count
      }
      // Only a move at the very end of the queue is replaced, so a press between two moves keeps
      // its place in the order.
      if (e.kind == InputEvent::move && !input_.empty() && input_.back().kind == InputEvent::move)
        input_.back() = e;  // the machine wants where the pointer is, not where it was
      else if (input_.size() < limits_.max_input)
        input_.push_back(e);
      input_ready_.notify_one();
      break;
    }
  }
  return true;
}

bool Hub::socket_output(uint64_t id, std::vector<Message>* out, int timeout_ms) {
  std::unique_lock<std::mutex> lock(mu_);
  auto ready = [&] {
    auto it = clients_.find(id);
    if (it == clients_.end()) return true;
    const Client& c = it->second;
    return c.closing || !c.texts.empty() || (latest_ && latest_ != c.shown);
  };
  // A timeout is no failure: with nothing to send the call returns true and *out gains nothing.
  output_ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
  auto it = clients_.find(id);
  if (it == clients_.end()) return false;
  Client* c = &it->second;
  for (std::string& t : c->texts) out->push_back({false, std::move(t)});
  c->texts.clear();
  // The last texts, such as the farewell from end, still go out with true; the next call finds
  // none and returns false.
  if (c->closing) return !out->empty();
  if (!latest_ || latest_ == c->shown) return true;

  // These copies keep both pictures alive while the lock is released, even if publish replaces
  // latest_ meanwhile.
  const std::shared_ptr<const Picture> from = c->shown, to = latest_;
  // Packets are stored by their starting picture alone, because publish empties the map whenever
  // the target changes. 0 stands for a browser that shows nothing yet.
  const uint64_t key = from ? from->serial : 0;
  std::shared_ptr<std::promise<std::shared_ptr<const std::string>>> mine;
  Packet p;
  if (auto at = packets_.find(key); at != packets_.end()) {
    p = at->second;
  } else {
    // The first caller to need a packet leaves its future in the map and packs after unlocking;
    // others starting from the same picture wait for that result instead of packing it again.
    mine = std::make_shared<std::promise<std::shared_ptr<const std::string>>>();
    p = mine->get_future().share();
    packets_[key] = p;
  }
  lock.unlock();
  if (mine) {
    std::string bytes;
    const bool changed = pack_frame(from ? &from->frame : nullptr, to->frame, &bytes);
    mine->set_value(changed ? std::make_shared<const std::string>(std::move(bytes)) : nullptr);
  }
  std::shared_ptr<const std::string> bytes = p.get();
  lock.lock();
  // The browser may have gone while the lock was released, so the old pointer cannot be used and
  // the id is looked up again.
  it = clients_.find(id);
  if (it == clients_.end()) return false;
  c = &it->second;
  // Set even when nothing changed and there are no bytes, or the wait above would end at once on
  // every call.
  c->shown = to;
  if (bytes) {
    out->push_back({true, *bytes});
    largest_frame_ = std::max(largest_frame_, bytes->size());
  }
  return true;
}

void Hub::close_socket(uint64_t id) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!clients_.erase(id)) return;
  asking_.erase(std::remove(asking_.begin(), asking_.end(), id), asking_.end());
  if (driver_ == id) hand_over();
  send_states();
  // Wakes a socket_output call still waiting for this id, which then finds it gone and returns
  // false.
  output_ready_.notify_all();
}

void Hub::set_title(std::string title) {
  std::lock_guard<std::mutex> lock(mu_);
  // Nothing is queued for browsers already connected; open_socket sends the title to those that
  // join later.
  title_ = std::move(title);
}

void Hub::publish(const IndexFrame& frame) {
  if (frame.width <= 0) return;
  auto picture = std::make_shared<Picture>();
  // The pixels are copied before the lock is taken, so the copy holds nobody up.
  picture->frame = frame;
  std::lock_guard<std::mutex> lock(mu_);
  picture->serial = ++serial_;
  latest_ = std::move(picture);
  // The stored packets lead to the previous picture. Calls already holding one of their futures
  // can still finish with it.
  packets_.clear();
  output_ready_.notify_all();
}

void Hub::take_input(std::vector<InputEvent>* out) {
  out->clear();
  std::lock_guard<std::mutex> lock(mu_);
  out->swap(input_);
}

bool Hub::wait_input(unsigned ms) {
  std::unique_lock<std::mutex> lock(mu_);
  // Leaves the events in the queue for take_input; false means the time ran out with none.
  return input_ready_.wait_for(lock, std::chrono::milliseconds(ms),
                               [&] { return !input_.empty(); });
}

void Hub::tone(unsigned hz, unsigned ms) {
  std::lock_guard<std::mutex> lock(mu_);
  for (auto& [id, c] : clients_) queue_text(id, c, tone_message(hz, ms));
  // Queueing may have dropped a driver that stopped reading, so the handover follows once the loop
  // is done.
  settle();
  output_ready_.notify_all();
}

void Hub::end(std::string_view why) {
  std::lock_guard<std::mutex> lock(mu_);
  ended_ = true;
  // Cleared before the loop so that a browser dropped by queue_text does not count as a lost
  // driver.
  driver_ = 0;
  for (auto& [id, c] : clients_) {
    // The farewell must be queued before closing is set, as queue_text ignores a closing browser.
    queue_text(id, c, bye_message(why));
    c.closing = true;
  }
  output_ready_.notify_all();
}

size_t Hub::clients() const {
  std::lock_guard<std::mutex> lock(mu_);
  return clients_.size();
}

uint64_t Hub::driver() const {
  std::lock_guard<std::mutex> lock(mu_);
  return driver_;
}

size_t Hub::largest_frame() const {
  std::lock_guard<std::mutex> lock(mu_);
  return largest_frame_;
}

void Hub::queue_text(uint64_t id, Client& c, std::string text) {
  if (c.closing) return;
  if (c.texts.size() >= limits_.max_pending_texts) {
    mark_closing(id, c);  // it has stopped reading: dropped
    return;
  }
  c.texts.push_back(std::move(text));
}

void Hub::mark_closing(uint64_t id, Client& c) {
  c.closing = true;
  // Only notes the loss: state_round may be halfway through the browsers, and a new driver at that
  // point would give them conflicting states. settle hands over afterwards.
  if (driver_ == id) driver_lost_ = true;
  output_ready_.notify_all();
}

void Hub::settle() {
  // Each round closes a browser at least, so this ends.
  while (driver_lost_) {
    driver_lost_ = false;
    hand_over();
    // Announcing the new driver can overflow that driver's own queue and set driver_lost_ again,
    // hence the loop.
    state_round();
  }
}

void Hub::send_states() {
  state_round();
  settle();
}

void Hub::state_round() {
  for (auto& [id, c] : clients_) {
    std::string s = state_message(id == driver_, driver_ != 0, asking_.size(), c.asked);
    // A state equal to the last one is not sent again, which spares the limited text queue.
    if (s == c.last_state) continue;
    c.last_state = s;
    queue_text(id, c, std::move(s));
  }
  output_ready_.notify_all();
}

void Hub::hand_over() {
  driver_ = 0;
  while (!asking_.empty() && !driver_) {
    const uint64_t next = asking_.front();
    asking_.pop_front();
    // Askers that have left or are closing are skipped: with 5 and 7 waiting and 5 closing, 7
    // drives. If nobody is left, driver_ stays 0.
    if (auto it = clients_.find(next); it != clients_.end() && !it->second.closing) {
      it->second.asked = false;
      driver_ = next;
    }
  }
}

}  // namespace pc::web
