#pragma once
// What stands behind one parallel port: a printer (simulated, remote or a real USB printer), a
// capture file, or nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/channel_status.h"

namespace pc {

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  virtual uint8_t status_register() = 0;  // as sim::Printer
  virtual void put_byte(uint8_t b) = 0;   // BIOS print character
  virtual bool channel_open() = 0;
  virtual void channel_close() = 0;
  virtual uint16_t channel_status() = 0;  // util/channel_status.h
  virtual int channel_write(const uint8_t* data, size_t n) = 0;
  virtual int channel_read(uint8_t* buf, size_t max) = 0;
  virtual int device_id(uint8_t* buf, size_t max) = 0;
  // Simulator words (automation `sim`, [sim] settings); false when this endpoint is no simulator.
  virtual bool control(std::string_view words, std::string* reply) {
    (void)words;
    if (reply) *reply = "not a simulated printer";
    return false;
  }
  virtual bool is_simulator() const { return false; }
  // Why the last call could not reach the printer, naming the device or daemon and the
  // system's reason; "" when it did.
  virtual std::string link_problem() const { return {}; }
};

// Status register values shared by the endpoints (bit 7 not busy, 6 nACK, 5 paper out,
// 4 selected, 3 nERROR).
constexpr uint8_t kRegisterReady = 0xD8;  // BIOS 0x90
constexpr uint8_t kRegisterFault = 0x40;  // busy, not selected, error: BIOS 0x08 (I/O error)

// "auto" (the USB printer of this model), "sim", "sim:<socket>" ("sim:" alone: the daemon's
// default socket), "usblp:<device>", "file:<path>", "none". nullptr and *error for a malformed
// or unusable endpoint; "none" gives nullptr with *error left empty (no port). The in-process
// printer ("sim") prints into sim_output_dir and keeps its state in sim_state_file ("": memory).
std::unique_ptr<Endpoint> make_endpoint(const std::string& desc, const std::string& sim_output_dir,
                                        std::string* error, const std::string& sim_state_file = {});

}  // namespace pc
