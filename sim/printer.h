#pragma once
// What a parallel port sees of the simulated Color Tessavolen 2740: its status register, the
// forward data lines, and the reverse channel as the port driver drives it. The same interface is
// served by the in-process engine and by a tessasim daemon over a Unix socket.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "util/channel_status.h"

namespace sim {

class Printer {
 public:
  virtual ~Printer() = default;

  // The port's status register: bit 7 not busy, 6 nACK, 5 paper out, 4 selected, 3 nERROR.
  // The BIOS status byte is (register & 0xF8) ^ 0x48 (ready: 0x90).
  virtual uint8_t status_register() = 0;
  // Bytes on the forward data lines without the channel (BIOS print character).
  virtual void forward(const uint8_t* data, size_t n) = 0;

  // Reverse channel, one exchange from open to close.
  virtual bool channel_open() = 0;  // false: the port cannot be opened (port error)
  virtual void channel_close() = 0;
  // A status word of util/channel_status.h; values it does not name count as not ready.
  virtual uint16_t channel_status() = 0;
  virtual int channel_write(const uint8_t* data, size_t n) = 0;  // bytes taken
  virtual int channel_read(uint8_t* buf, size_t max) = 0;        // bytes given, 0 when none
  // IEEE 1284 device ID with its 2-byte big-endian length prefix; bytes given.
  virtual int device_id(uint8_t* buf, size_t max) = 0;

  // State and fault words ("paper out", "reply late 3", "ink 5 2 7 4", ...). false and *reply
  // with the reason for words it does not know; *reply may carry an answer ("status" words).
  virtual bool control(std::string_view words, std::string* reply) = 0;

  // A port of its own on this printer for one more program: what that program sends and asks,
  // and the replies that wait for it, stay apart from every other program's, while the status
  // packets the printer sends unasked reach them all. It starts as a port on a printer that has
  // just been switched on. nullptr when the printer has one port only; the printer must outlive
  // it.
  virtual std::unique_ptr<Printer> share() { return nullptr; }

  // Why the last call could not reach the printer (a daemon gone, or refusing this client), ""
  // when it did. Calls that fail so still answer, as a port that has failed.
  virtual std::string link_problem() const { return {}; }
};

struct EngineOptions {
  std::string output_dir;  // where printed jobs go, one text file a job; "" keeps them in memory
  // Where the printer keeps its settings and ink counters between runs (sim/keep.h); "" keeps
  // nothing: every start is from the factory state.
  std::string state_file;
  // Told each problem with those files; unset, they go to standard error.
  std::function<void(const std::string&)> report;
};

std::unique_ptr<Printer> make_engine(const EngineOptions& options);
// A tessasim daemon's engine; nullptr and *error when the socket cannot be reached.
std::unique_ptr<Printer> connect_remote(const std::string& socket_path, std::string* error);

}  // namespace sim
