// The browser page: the screen as palette indexes to every browser, the driver's keys and mouse
// into the machine, the tones to the browsers' Web Audio. The server's threads only queue input
// in the hub; the machine takes it at its pump and idle points, and it waits for it there on a
// condition, not by polling, so that an idle panel costs next to nothing.
#include "pc/frontend/web/server/web_frontend.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "pc/clock.h"
#include "pc/frontend/frame_pacer.h"
#include "pc/frontend/scanout.h"
#include "pc/frontend/web/access.h"
#include "pc/frontend/web/hub.h"
#include "pc/frontend/web/server/web_server.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/settings.h"

namespace pc {

namespace {

constexpr int kGoodbyeMs = 1000;  // the browsers' goodbye goes out, unless one stopped reading

class WebFrontend final : public Frontend {
 public:
  ~WebFrontend() override { shutdown(); }

  bool start(const Settings& s, std::string* error) {
    web::ServerOptions o;
    std::string why;
    const std::string listen = s.get("web", "listen", web::kDefaultListen);
    if (!web::parse_listen(listen, &o.listen, &why)) {
      *error = "[web] listen = " + why;
      return false;
    }
    o.certificate = s.path("web", "certificate");
    o.key = s.path("web", "key");
    const std::string token_file = s.path("web", "token_file");
    bool created = false;
    if (token_file.empty())
      o.token = web::make_token(&why);
    else if (!web::token_from_file(token_file, &o.token, &created, &why))
      o.token.clear();
    if (o.token.empty()) {
      *error = why;
      return false;
    }
    std::string title = program_invocation_short_name;
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    hub_.set_title(title);
    if (!server_.start(o, error)) return false;
    // The address is the way in: with a token of the moment it holds the token; a kept token
    // stays in its file, out of logs.
    if (token_file.empty())
      std::fprintf(stderr, "%s: the panel is at %s\n", program_invocation_short_name,
                   server_.url(true).c_str());
    else
      std::fprintf(stderr, "%s: the panel is at %s (its access token is in %s)\n",
                   program_invocation_short_name, server_.url(false).c_str(), token_file.c_str());
    return true;
  }

  void pump(Machine& m) override {
    const uint64_t now = web::steady_ms();
    if (now - last_pump_ < kPumpMs) return;
    last_pump_ = now;
    take_input(m);
    present(m);
  }

  // The program has nothing to do: show what it drew, then sleep until a browser sends input,
  // or only until a frame held back by the frame rate may be shown.
  void idle(Machine& m, unsigned ms) override {
    present(m);
    if (m.clock().mode() == Clock::Mode::virtual_ || ms == 0) {
      take_input(m);
      return;
    }
    const uint32_t wait =
        frames_.wait(uint32_t(web::steady_ms()), std::max<uint32_t>(ms, kIdleWaitMs));
    hub_.wait_input(wait);
    take_input(m);
    last_pump_ = web::steady_ms();
  }

  void tone(unsigned hz, unsigned ms) override {
    if (hz) hub_.tone(hz, ms);
  }

  void finish(Machine&, int) override { shutdown(); }

 private:
  void shutdown() {
    if (done_) return;
    done_ = true;
    hub_.end("The program has ended.");
    server_.stop(kGoodbyeMs);
  }

  void take_input(Machine& m) {
    hub_.take_input(&input_);
    for (const web::InputEvent& e : input_) {
      switch (e.kind) {
        case web::InputEvent::key:
          m.keyboard().set_shift_flags(e.flags);
          m.keyboard().push(e.word);
          break;
        case web::InputEvent::mods:
          m.keyboard().set_shift_flags(e.flags);
          break;
        case web::InputEvent::move:
          m.mouse().host_motion(e.x, e.y);
          break;
        case web::InputEvent::press:
          m.mouse().host_motion(e.x, e.y);
          m.mouse().host_button(e.button, e.down);
          break;
      }
    }
  }

  // A frame goes to the hub when display memory changed and the pacer lets it.
  void present(Machine& m) {
    const uint32_t now = uint32_t(web::steady_ms());
    if (!frames_.due(m, now)) return;
    scanout_indexes(m, frame_);
    frames_.shown(now);
    hub_.publish(frame_);
  }

  web::Hub hub_;
  web::WebServer server_{&hub_};  // after the hub: its threads use the hub until it stops
  FrameGate frames_;
  IndexFrame frame_;
  std::vector<web::InputEvent> input_;
  uint64_t last_pump_ = 0;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<Frontend> make_web_frontend(Machine&, const Settings& s, std::string* error) {
  auto fe = std::make_unique<WebFrontend>();
  if (!fe->start(s, error)) return nullptr;
  return fe;
}

}  // namespace pc
