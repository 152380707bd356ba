// The SDL2 window: the emulated screen scaled to the window with its aspect kept (full screen
// with Alt-Enter), the host keyboard into the BIOS buffer, the host mouse into the mouse driver,
// tones through SDL audio.
#include "pc/frontend/sdl/sdl_frontend.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/frontend/frame_pacer.h"
#include "pc/frontend/frontend.h"
#include "pc/frontend/scanout.h"
#include "pc/frontend/sdl/sdl_keys.h"
#include "pc/frontend/sdl/window_fit.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/run.h"
#include "pc/runtime.h"
#include "pc/settings.h"
#include "pc/video.h"

namespace pc {

namespace {

constexpr int kAudioRate = 22050;
constexpr uint32_t kCloseGraceMs = 3000;  // a program that ignores Alt-X is ended after this
constexpr Size kFirstPicture{640, 480};   // the window is planned for it before the first frame
constexpr Size kMinimum{320, 240};        // a window is not made smaller than this by hand

std::string program_name() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string name = n > 0 ? std::string(buf, size_t(n)) : std::string("inkdesk");
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string window_title() {
  std::string name = program_name();
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Sends the standard error handle to /dev/null for its lifetime: a sound library that finds no
// device says so in a dozen lines of its own.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

class SdlFrontend final : public Frontend {
 public:
  ~SdlFrontend() override { shutdown(); }

  bool start(const Settings& s, std::string* error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("cannot open a window: ") + SDL_GetError() +
               " (use [display] frontend = headless without a display)";
      return false;
    }
    video_up_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
      *error = "no display to open a window on (use [display] frontend = headless)";
      return false;
    }
    // The scale is a wish: the window opens no larger than the screen it opens on.
    wish_ = int(s.get_int("sdl", "scale", 2));
    const int display = 0;  // the primary display: SDL lists it first
    WindowPlan plan = plan_window(wish_, usable_area(display), kFirstPicture);
    uint32_t flags = SDL_WINDOW_RESIZABLE | (plan.maximised ? SDL_WINDOW_MAXIMIZED : 0);
    window_ =
        SDL_CreateWindow(window_title().c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                         SDL_WINDOWPOS_CENTERED_DISPLAY(display), plan.size.w, plan.size.h, flags);
    if (!window_) {
      *error = std::string("cannot create the window: ") + SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    placed_ = plan.size;
    SDL_SetWindowMinimumSize(window_, std::min(kMinimum.w, plan.size.w),
                             std::min(kMinimum.h, plan.size.h));
    SDL_ShowCursor(SDL_DISABLE);  // the toolkit draws its own pointer
    if (s.get_bool("sound", "speaker", true)) open_audio();
    resize(kFirstPicture.w, kFirstPicture.h);
    return true;
  }

  void pump(Machine& m) override {
    // Interrupt points come thousands of times a second; the host needs looking at far less.
    uint32_t now = SDL_GetTicks();
    if (now - last_pump_ < kPumpMs) return;
    last_pump_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(m, e);
    if (close_requested_ && SDL_GetTicks() - close_time_ > kCloseGraceMs) m.runtime().exit(0);
    present(m);
  }

  // The program has nothing to do: show what it drew, then sleep until the host has an event, or
  // only until a frame held back by the frame rate may be shown.
  void idle(Machine& m, unsigned ms) override {
    if (m.clock().mode() == Clock::Mode::virtual_) return;
    present(m);
    if (ms == 0) {
      pump(m);
      return;
    }
    uint32_t wait = frames_.wait(SDL_GetTicks(), ms > kIdleWaitMs ? ms : kIdleWaitMs);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(wait))) {
      handle(m, e);
      while (SDL_PollEvent(&e)) handle(m, e);
    }
    last_pump_ = SDL_GetTicks();
  }

  void tone(unsigned hz, unsigned ms) override {
    if (!audio_ || hz == 0) return;
    std::vector<int16_t> samples(size_t(kAudioRate) * ms / 1000);
    // A phase accumulator keeps the pitch exact instead of rounding the half period.
    for (int16_t& v : samples) {
      v = phase_ < kAudioRate / 2 ? 3000 : -3000;
      phase_ = (phase_ + hz) % kAudioRate;
    }
    SDL_QueueAudio(audio_, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
  }

  void finish(Machine&, int) override { shutdown(); }

 private:
  // Without a sound device the tones are silent, said once; the probe itself stays quiet.
  void open_audio() {
    {
      QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio_up_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      }
    }
    if (audio_) {
      SDL_PauseAudioDevice(audio_, 0);
      return;
    }
    if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_up_ = false;
    if (verbose())
      std::fprintf(stderr, "%s: no sound device, tones are silent\n", program_name().c_str());
  }

  void shutdown() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    drop_enlarged();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    audio_up_ = video_up_ = false;
  }

  void handle(Machine& m, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        request_close(m);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) request_close(m);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          dirty_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        uint16_t mod = uint16_t(e.key.keysym.mod);
        m.keyboard().set_shift_flags(bios_shift_flags(mod));
        if (e.type == SDL_KEYDOWN && toggles_full_screen(e.key.keysym.scancode, mod)) {
          if (!e.key.repeat) toggle_full_screen();
        } else if (e.type == SDL_KEYDOWN) {
          uint16_t word = bios_word_for(e.key.keysym.scancode, mod);
          if (word) m.keyboard().push(word);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        Point p = to_picture(e.motion.x, e.motion.y);
        m.mouse().host_motion(p.x, p.y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                     : e.button.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        if (button < 0) break;
        Point p = to_picture(e.button.x, e.button.y);
        m.mouse().host_motion(p.x, p.y);
        m.mouse().host_button(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }

  // Closing the window ends the program as Alt-X would; one that does not react is ended.
  void request_close(Machine& m) {
    if (close_requested_) m.runtime().exit(0);
    close_requested_ = true;
    close_time_ = SDL_GetTicks();
    m.keyboard().push(0x2D00);
  }

  // The screen pixel under a point of the window (SDL's events come in window coordinates).
  Point to_picture(int x, int y) const {
    Size window;
    SDL_GetWindowSize(window_, &window.w, &window.h);
    return window_to_picture({x, y}, window, {width_, height_});
  }

  // The usable area of a display, without panels and docks (nothing when SDL cannot tell).
  static Size usable_area(int display) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(display, &r) == 0 || SDL_GetDisplayBounds(display, &r) == 0)
      return {r.w, r.h};
    return {};
  }

  bool full_screen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

  void toggle_full_screen() {
    SDL_SetWindowFullscreen(window_, full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  // A new picture size (a mode with fewer lines): a window still at the size it was given takes
  // the size planned for the new picture; one the user sized, maximised or full screen keeps its
  // size and shows the picture letterboxed.
  void resize(int w, int h) {
    if (w == width_ && h == height_ && texture_) return;
    width_ = w;
    height_ = h;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    drop_enlarged();
    dirty_ = true;
    Size now;
    SDL_GetWindowSize(window_, &now.w, &now.h);
    if (full_screen() || now != placed_) return;
    int display = SDL_GetWindowDisplayIndex(window_);
    WindowPlan plan = plan_window(wish_, usable_area(display < 0 ? 0 : display), {w, h});
    if (plan.size == placed_) return;
    SDL_SetWindowSize(window_, plan.size.w, plan.size.h);
    placed_ = plan.size;
  }

  void drop_enlarged() {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlarged_scale_ = 0;
  }

  // The picture copied k times in each direction into a texture of its own, for the smoothing to
  // start from; nullptr when the renderer cannot draw into textures.
  SDL_Texture* enlarged(int k) {
    if (enlarged_scale_ != k) {
      drop_enlarged();
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width_ * k, height_ * k);
      if (!enlarged_) return nullptr;
      enlarged_scale_ = k;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) return nullptr;
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return enlarged_;
  }

  // The picture in the largest rectangle of its aspect, black bars around it. A whole scale
  // copies pixels as they are; between whole scales the picture is first copied up to the whole
  // scale below and smoothed the rest of the way, so that every screen pixel gets the same room
  // and only its edges soften.
  void draw() {
    Size out;
    if (SDL_GetRendererOutputSize(renderer_, &out.w, &out.h) != 0) return;
    Size picture{width_, height_};
    Rect dest = letterbox(out, picture);
    int k = whole_scale(dest, picture);
    SDL_Texture* source = texture_;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (dest.w != picture.w * k || dest.h != picture.h * k) {
      if (k > 1) {
        SDL_Texture* big = enlarged(k);
        if (big) source = big;
      }
      mode = SDL_ScaleModeLinear;
    }
    SDL_SetTextureScaleMode(source, mode);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect d{dest.x, dest.y, dest.w, dest.h};
    SDL_RenderCopy(renderer_, source, nullptr, &d);
    SDL_RenderPresent(renderer_);
  }

  // Shows a frame when display memory changed and the pacer lets it; the memory is compared
  // with a copy of what was shown, which costs far less than a scan-out.
  void present(Machine& m) {
    if (!frames_.due(m, SDL_GetTicks(), dirty_)) return;
    dirty_ = false;
    scanout(m, frame_);
    frames_.shown(SDL_GetTicks());
    if (frame_.width != 0) {  // text mode: the last picture stays
      if (frame_.width != width_ || frame_.height != height_) resize(frame_.width, frame_.height);
      SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    }
    draw();
    dirty_ = false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* enlarged_ = nullptr;
  int enlarged_scale_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  bool video_up_ = false, audio_up_ = false;
  int wish_ = 2, width_ = 0, height_ = 0;
  Size placed_;  // the window size last given, to tell it from one the user chose
  Frame frame_;
  FrameGate frames_;
  uint32_t last_pump_ = 0;
  bool dirty_ = true;
  bool close_requested_ = false;
  uint32_t close_time_ = 0;
  unsigned phase_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> make_sdl_frontend(Machine&, const Settings& s, std::string* error) {
  auto fe = std::make_unique<SdlFrontend>();
  if (!fe->start(s, error)) return nullptr;
  return fe;
}

}  // namespace pc
