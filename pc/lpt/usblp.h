#pragma once
// A real USB printer through the kernel's usblp device (/dev/usb/lpN). The kernel allows one open
// at a time, so the device is opened for one exchange and closed after it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/lpt/endpoint.h"

namespace pc {

std::unique_ptr<Endpoint> make_usblp_endpoint(const std::string& device);

// LPGETSTATUS on USB carries only 0x20 paper out, 0x10 selected and 0x08 not error; these turn
// it into what a parallel port would show.
uint8_t usblp_status_register(int lp_status);
uint16_t usblp_channel_status(int lp_status, bool data_waiting);
// Bytes of a LPIOC_GET_DEVICE_ID reply that hold the ID, from its 2-byte big-endian length.
size_t usblp_id_bytes(const uint8_t* reply, size_t n);
// LPIOC_GET_DEVICE_ID(len) = _IOC(_IOC_READ, 'P', 1, len).
unsigned long usblp_ioc_get_device_id(size_t len);

}  // namespace pc
