#pragma once
// A DOS character device as the emulated DOS sees it ("BIDI1" ...). Each open makes one handle
// object, so per-open state (a pending function code, time-outs) lives in it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pc {

class DeviceHandle {
 public:
  virtual ~DeviceHandle() = default;
  // DOS read (3Fh) and write (40h): bytes moved, or -1 for a failed call (carry set).
  virtual int read(uint8_t* buf, size_t n) = 0;
  virtual int write(const uint8_t* buf, size_t n) = 0;
  // IOCTL 4400h/4401h: the device information word (bit 7 set: character device; bit 5 raw).
  virtual uint16_t get_info() { return info_; }
  virtual bool set_info(uint16_t info) {
    info_ = uint16_t(info | 0x80);
    return true;
  }
  // IOCTL 4402h (receive control data) and 4403h (send control data): bytes moved, or -1.
  virtual int ioctl_read(uint8_t* buf, size_t n) = 0;
  virtual int ioctl_write(const uint8_t* buf, size_t n) = 0;

 protected:
  uint16_t info_ = 0x80C0;  // character device, cooked, not EOF
};

// Makes a handle for one open; nullptr refuses the open (DOS error 5, access denied).
using DeviceFactory = std::function<std::unique_ptr<DeviceHandle>()>;

}  // namespace pc
