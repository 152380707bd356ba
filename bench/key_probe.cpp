// Key-to-pixels latency of a real window: presses a key through the X test extension and polls the
// window's pixels until they change, for a number of keys alternating between two key names.
// usage: key-probe <window id> <count> <key> <other key>. Prints the median and the worst time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The window's pixels through a shared-memory image, so that one poll costs little.
class Grabber {
 public:
  Grabber(Display* d, Window w, int width, int height) : d_(d), w_(w) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    img_ = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &info_,
                           unsigned(width), unsigned(height));
    bytes_ = size_t(img_->bytes_per_line) * size_t(img_->height);
    info_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
    info_.shmaddr = img_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
    info_.readOnly = False;
    XShmAttach(d, &info_);
    shmctl(info_.shmid, IPC_RMID, nullptr);
  }
  ~Grabber() {
    XShmDetach(d_, &info_);
    shmdt(info_.shmaddr);
  }
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;
  const char* grab() {
    XShmGetImage(d_, w_, img_, 0, 0, AllPlanes);
    return img_->data;
  }
  size_t bytes() const { return bytes_; }

 private:
  Display* d_;
  Window w_;
  XImage* img_;
  XShmSegmentInfo info_{};
  size_t bytes_;
};

using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: key-probe <window id> <count> <key> <other key>\n");
    return 2;
  }
  Window win = Window(std::strtoul(argv[1], nullptr, 0));
  int count = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d || !XShmQueryExtension(d)) {
    std::fprintf(stderr, "key-probe: no X display with shared-memory images\n");
    return 1;
  }
  // The test extension's library comes with the X tools; its header need not.
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  auto fake_key = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
  if (!fake_key) {
    std::fprintf(stderr, "key-probe: libXtst.so.6 is missing\n");
    return 1;
  }
  KeyCode keys[2] = {XKeysymToKeycode(d, XStringToKeysym(argv[3])),
                     XKeysymToKeycode(d, XStringToKeysym(argv[4]))};
  XWindowAttributes a;
  XGetWindowAttributes(d, win, &a);
  XSetInputFocus(d, win, RevertToParent, CurrentTime);
  XSync(d, False);
  std::vector<double> times;
  {
    Grabber g(d, win, a.width, a.height);
    std::vector<char> before(g.bytes());
    for (int i = 0; i < count; ++i) {
      // Wait until the picture has stood still for 200 ms (at most 3 s).
      auto still = Clock::now(), start = still;
      std::memcpy(before.data(), g.grab(), before.size());
      while (ms_since(still) < 200 && ms_since(start) < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::memcmp(before.data(), g.grab(), before.size()) != 0) {
          std::memcpy(before.data(), g.grab(), before.size());
          still = Clock::now();
        }
      }
      auto t0 = Clock::now();
      fake_key(d, keys[i % 2], True, 0);
      fake_key(d, keys[i % 2], False, 0);
      XFlush(d);
      while (std::memcmp(before.data(), g.grab(), before.size()) == 0 && ms_since(t0) < 2000) {
      }
      times.push_back(ms_since(t0));
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("key -> pixels over %d keys: median %.1f ms, worst %.1f ms\n", count,
              times[times.size() / 2], times.back());
  XCloseDisplay(d);
  return times.back() >= 2000 ? 1 : 0;
}
