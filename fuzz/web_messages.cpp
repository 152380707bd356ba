// Fuzz target: what browsers send to the web front-end's hub, from four browsers that open,
// send any WebSocket frames (opcode bits and bytes), leave and come again, while the machine
// publishes pictures, plays tones and takes the input. Whatever comes, at most one open browser
// drives, input reaches the machine only from the one that drives and only as well-formed
// events, a browser refused once gets nothing more in, every frame a browser is sent rebuilds
// the picture on its side, and what waits for a browser stays bounded.
//
// An input is a run of records: a control byte (the browser in its low two bits, the action in
// the next two: 0 a frame, 1 leave and come again, 2 the machine publishes and takes input,
// 3 every browser's writer takes what waits), then for a frame its bits and a length byte and
// that many bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/scanout.h"
#include "pc/frontend/web/frame_packet.h"
#include "pc/frontend/web/hub.h"
#include "pc/frontend/web/protocol.h"

namespace fuzz_web {

namespace {

using pc::web::Hub;
using pc::web::InputEvent;

struct Browser {
  uint64_t id = 0;
  bool refused = false;  // refused a frame, or closed for leaving its messages unread
  pc::IndexFrame screen;
  std::vector<uint32_t> palette;
  std::string state;
};

bool well_formed(const InputEvent& e) {
  if (e.flags > 127 || e.x < 0 || e.y < 0 || e.x > pc::web::kMaxCoordinate ||
      e.y > pc::web::kMaxCoordinate || e.button < 0 || e.button > 2)
    return false;
  return e.kind != InputEvent::key || e.word != 0;
}

// The state message's words: role, driven, asking, asked.
bool state_ok(const std::string& s, bool* driver) {
  if (!s.starts_with("state ")) return false;
  std::string_view rest = std::string_view(s).substr(6);
  *driver = rest.starts_with("driver ");
  return *driver || rest.starts_with("watcher ");
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  pc::web::HubLimits limits;
  limits.max_pending_texts = 16;
  Hub hub(limits);
  std::array<Browser, 4> browsers;
  uint64_t now = 1000;
  for (Browser& b : browsers) b.id = hub.open_socket(now);
  pc::IndexFrame picture;
  picture.width = 40, picture.height = 20, picture.palette = pc::kPalette16;
  picture.pixels.assign(800, 1);
  std::vector<InputEvent> input;
  size_t at = 0;

  // Every browser's writer takes what waits: texts, and frames that rebuild the picture.
  auto drain = [&]() {
    for (Browser& b : browsers) {
      if (!b.id) continue;
      std::vector<pc::web::SocketSide::Message> out;
      if (!hub.socket_output(b.id, &out, 0)) b.refused = true;  // closed: it gets no more
      if (out.size() > limits.max_pending_texts + 1) return false;
      for (const auto& m : out) {
        if (m.binary) {
          if (!pc::web::unpack_frame(m.data, &b.screen, &b.palette)) return false;
          if (b.screen.pixels != picture.pixels) return false;
        } else if (m.data.starts_with("state ")) {
          b.state = m.data;
        }
      }
    }
    return true;
  };

  while (at < size) {
    const uint8_t control = data[at++];
    Browser& b = browsers[control & 3];
    switch (control >> 2 & 3) {
      case 0: {
        if (at + 2 > size) return true;
        const int bits = data[at];
        const size_t n = std::min<size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), n);
        at += 2 + n;
        now += control >> 4;
        if (!b.id) continue;
        const uint64_t driver = hub.driver();
        const bool taken = hub.socket_frame(b.id, bits, bytes, now);
        if (taken && b.refused) return false;
        if (!taken) b.refused = true;
        pc::web::ClientMessage m;
        const int op = bits & 0x0F;
        if (taken && op == 0x1 && !pc::web::parse_client_message(bytes, &m)) return false;
        hub.take_input(&input);
        for (const InputEvent& e : input)
          if (b.id != driver || !well_formed(e)) return false;
        break;
      }
      case 1:
        if (b.id) hub.close_socket(b.id);
        b = Browser();
        b.id = hub.open_socket(now);
        if (!b.id) return false;  // four browsers fit
        break;
      case 2:
        picture.pixels[(control * 37u + at) % picture.pixels.size()] = uint8_t(control % 16);
        hub.publish(picture);
        hub.tone(440 + control, 10);
        break;
      default:
        if (!drain()) return false;
        break;
    }
    // Nobody drives, or one open browser that has not been refused.
    const uint64_t driver = hub.driver();
    bool found = driver == 0;
    for (const Browser& x : browsers) found = found || (x.id == driver && !x.refused);
    if (!found) return false;
  }
  // Once everything is taken (twice: a browser being closed gets what it had, then is closed),
  // the states agree: the driver alone says so.
  if (!drain() || !drain()) return false;
  int drivers = 0;
  for (const Browser& b : browsers) {
    bool is_driver = false;
    if (b.refused || b.state.empty()) continue;
    if (!state_ok(b.state, &is_driver)) return false;
    drivers += is_driver;
    if (is_driver && b.id != hub.driver()) return false;
  }
  return drivers <= 1;
}

}  // namespace fuzz_web

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_web::one(data, size)) __builtin_trap();
  return 0;
}
#endif
