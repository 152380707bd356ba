#pragma once
// A real USB printer through the kernel's usblp device (/dev/usb/lpN). The kernel allows one open
// at a time, so the device is opened for one exchange and closed after it, and a device that
// another program has open is tried again a few times before it counts as busy. Programs of this
// project that share a printer (the panel, inkctl, the panel's web server) also take an advisory
// lock on a file named for the device for the length of an exchange, waiting a bounded time for
// it, so that one program's request and its reply are never cut by another's. A call that fails
// keeps the device and the system's reason for the caller to say (link_problem).
//
// The endpoint "auto" is the first usblp device whose IEEE 1284 device ID names this printer's
// model; it is looked for again at each exchange while none is found or the one found fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/lpt/endpoint.h"

namespace pc {

// How the endpoint reaches the devices: open(2), ioctl(2), a real pause, the devices under
// /dev/usb and the system's lock folder, unless a test stands in.
struct UsblpSystem {
  int (*open)(const char* path, int flags) = nullptr;  // -1 with errno set, as open(2)
  void (*pause)(unsigned ms) = nullptr;
  int (*ioctl)(int fd, unsigned long request, void* arg) = nullptr;  // as ioctl(2)
  std::vector<std::string> (*devices)() = nullptr;  // the usblp devices there are, for "auto"
  // nullptr: INKPC_LOCK_DIR, else /run/lock, else the runtime folder, else /tmp.
  const char* lock_dir = nullptr;
};

// A device another program has open (EBUSY: a spooler printing, the panel in an exchange) is
// tried this many times, this far apart, before the exchange sees the busy status.
constexpr int kUsblpBusyTries = 4;
constexpr unsigned kUsblpBusyPauseMs = 50;
// Another of the project's programs in an exchange with the printer is waited for this long
// before the exchange sees the busy status.
constexpr unsigned kUsblpLockWaitMs = 2000;

// The model this PC is set up for, as an IEEE 1284 device ID names it (MDL or MODEL).
constexpr std::string_view kUsblpModel = "Color Tessavolen 2740";

// device: a path such as /dev/usb/lp0, or "auto".
std::unique_ptr<Endpoint> make_usblp_endpoint(const std::string& device,
                                              const UsblpSystem& system = {});

// Whether a device ID (its text, without the length prefix) names kUsblpModel.
bool usblp_id_names_model(std::string_view id);

// LPGETSTATUS on USB carries only 0x20 paper out, 0x10 selected and 0x08 not error; these turn
// it into what a parallel port would show.
uint8_t usblp_status_register(int lp_status);
uint16_t usblp_channel_status(int lp_status, bool data_waiting);
// Bytes of a LPIOC_GET_DEVICE_ID reply that hold the ID, from its 2-byte big-endian length.
size_t usblp_id_bytes(const uint8_t* reply, size_t n);
// LPIOC_GET_DEVICE_ID(len) = _IOC(_IOC_READ, 'P', 1, len).
unsigned long usblp_ioc_get_device_id(size_t len);

}  // namespace pc
