#pragma once
// A real USB printer through the kernel's usblp device (/dev/usb/lpN). The kernel allows one open
// at a time, so the device is opened for one exchange and closed after it, and a device that
// another program has open is tried again a few times before it counts as busy. A call that
// fails keeps the device and the system's reason for the caller to say (link_problem).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/lpt/endpoint.h"

namespace pc {

// How the endpoint reaches the device: open(2) and a real pause, unless a test stands in.
struct UsblpSystem {
  int (*open)(const char* path, int flags) = nullptr;  // -1 with errno set, as open(2)
  void (*pause)(unsigned ms) = nullptr;
};

// A device another program has open (EBUSY: a spooler printing, the panel in an exchange) is
// tried this many times, this far apart, before the exchange sees the busy status.
constexpr int kUsblpBusyTries = 4;
constexpr unsigned kUsblpBusyPauseMs = 50;

std::unique_ptr<Endpoint> make_usblp_endpoint(const std::string& device,
                                              const UsblpSystem& system = {});

// LPGETSTATUS on USB carries only 0x20 paper out, 0x10 selected and 0x08 not error; these turn
// it into what a parallel port would show.
uint8_t usblp_status_register(int lp_status);
uint16_t usblp_channel_status(int lp_status, bool data_waiting);
// Bytes of a LPIOC_GET_DEVICE_ID reply that hold the ID, from its 2-byte big-endian length.
size_t usblp_id_bytes(const uint8_t* reply, size_t n);
// LPIOC_GET_DEVICE_ID(len) = _IOC(_IOC_READ, 'P', 1, len).
unsigned long usblp_ioc_get_device_id(size_t len);

}  // namespace pc
