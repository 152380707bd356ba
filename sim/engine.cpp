#include "sim/engine.h"

#include <algorithm>
#include <cstring>

namespace sim {

class Engine::Sink final : public ParserSink {
 public:
  Sink(Engine& e, Path p) : e_(e), p_(p) {}
  void packet(std::span<const uint8_t> raw) override { e_.on_packet(p_, raw); }
  void esc_k(std::span<const uint8_t> raw, size_t count) override { e_.on_esc_k(p_, raw, count); }
  void data(uint8_t b) override { e_.on_data(b); }

 private:
  Engine& e_;
  Path p_;
};

Engine::Engine(const EngineOptions& options) : spool_(options.output_dir) {
  if (options.report) spool_.set_report(options.report);
  if (!options.state_file.empty()) {
    state_ = std::make_unique<StateFile>(options.state_file, options.report);
    if (state_->load(&kept_)) {
      settings_ = kept_.settings;
      std::copy(std::begin(kept_.ink), std::end(kept_.ink), cond_.ink);
    }
    kept_ = now_kept();
  }
  power_on();
}

// Settings back to their power-on values (those it keeps, for a printer with a state file),
// pending input and output dropped, restart announced.
void Engine::power_on() {
  if (!state_) settings_ = PrinterSettings{};
  cond_.error = -1;
  for (Channel* c : channels_) {
    c->forward_parser.reset();
    c->channel_parser.reset();
    c->queue.clear();
    c->front_read = 0;
    c->late.clear();
  }
  spool_.end();
  hex_mode_ = false;
  hex_count_ = 0;
  random_ = seed_;
  queue_packet(restart_packet());
  if (cond_.jam) queue_packet(jam_packet());
}

uint8_t Engine::status_register() {
  // Register bits: 7 not busy, 6 nACK, 5 paper out, 4 selected, 3 nERROR.
  if (cond_.port_error) return 0x40;  // BIOS 0x08: nothing answers on the port
  if (cond_.offline) return 0x58;     // BIOS 0x10
  if (cond_.paper_out) return 0x70;   // BIOS 0x38
  if (cond_.not_ready || cond_.jam || cond_.error >= 0 || cond_.cartridge == Cartridge::none)
    return 0xC8;  // BIOS 0x80
  return 0xD8;    // BIOS 0x90
}

// An offline printer does not latch data from the port.
void Engine::forward(const uint8_t* data, size_t n) {
  if (!data || cond_.offline || cond_.port_error) return;
  take(Path::forward, data, n);
}

void Engine::take(Path path, const uint8_t* data, size_t n) {
  Parser& parser = path == Path::forward ? ch_->forward_parser : ch_->channel_parser;
  Sink sink(*this, path);
  for (size_t i = 0; i < n; ++i) {
    if (hex_mode_)
      hex_dump(data[i]);
    else
      parser.feed(data[i], sink);
  }
  spool_.flush();
}

Kept Engine::now_kept() const {
  Kept k;
  k.settings = settings_;
  std::copy(std::begin(cond_.ink), std::end(cond_.ink), k.ink);
  return k;
}

// A real printer writes a changed setting to its memory at once; so does this one, so that a run
// that ends any way keeps what was set.
void Engine::keep() {
  if (!state_) return;
  const Kept now = now_kept();
  if (now == kept_) return;
  if (state_->save(now)) kept_ = now;
}

bool Engine::channel_open() {
  if (cond_.port_error) return false;
  ch_->open = true;
  ch_->id_reads = 0;
  return true;
}

// A reply still on its way when the exchange ends is lost with it.
void Engine::channel_close() {
  ch_->open = false;
  ch_->late.clear();
}

size_t Engine::Channel::queued() const {
  size_t n = 0;
  for (const Bytes& b : queue) n += b.size();
  return n - front_read;
}

size_t Engine::queued() const {
  return ch_->queued();
}

uint16_t Engine::channel_status() {
  if (cond_.port_error) return util::kChannelPortError;
  if (cond_.offline || cond_.not_ready) return util::kChannelNotReady;
  if (cond_.busy) return util::kChannelBusy;
  return queued() ? util::kChannelData2 : util::kChannelReady;
}

int Engine::channel_write(const uint8_t* data, size_t n) {
  if (!ch_->open || !data || channel_status() >> 8 != 0x80) return 0;
  n = std::min<size_t>(n, 0x7FFF);
  take(Path::channel, data, n);
  return static_cast<int>(n);
}

int Engine::channel_read(uint8_t* buf, size_t max) {
  Channel& c = *ch_;
  if (!c.open || !buf || cond_.port_error || cond_.busy) return 0;
  for (auto it = c.late.begin(); it != c.late.end();) {
    if (--it->reads <= 0) {
      queue_to(c, std::move(it->bytes));
      it = c.late.erase(it);
    } else {
      ++it;
    }
  }
  size_t given = 0;
  while (given < max && !c.queue.empty()) {
    const Bytes& front = c.queue.front();
    const size_t k = std::min(max - given, front.size() - c.front_read);
    std::memcpy(buf + given, front.data() + c.front_read, k);
    given += k;
    c.front_read += k;
    if (c.front_read == front.size()) {
      c.queue.pop_front();
      c.front_read = 0;
    }
  }
  return static_cast<int>(given);
}

int Engine::device_id(uint8_t* buf, size_t max) {
  if (!ch_->open || !buf || cond_.port_error || cond_.busy) return 0;
  ++ch_->id_reads;
  if (cond_.reply == ReplyMode::none) return 0;
  if (cond_.reply == ReplyMode::late && ch_->id_reads < cond_.late_reads) return 0;
  Bytes id = shape(device_id_bytes(cond_));
  const size_t k = std::min(max, id.size());
  std::memcpy(buf, id.data(), k);
  return static_cast<int>(k);
}

void Engine::queue_packet(Bytes b) {
  for (Channel* c : channels_) queue_to(*c, b);
}

// Whole packets go when the queue is full, so a reader never sees half of one.
void Engine::queue_to(Channel& c, Bytes b) {
  if (b.empty() || b.size() > kMaxQueued) return;
  while (!c.queue.empty() && c.queued() + b.size() > kMaxQueued) {
    c.queue.pop_front();
    c.front_read = 0;
  }
  c.queue.push_back(std::move(b));
}

// A program that comes to the printer hears what one that was there when it was switched on
// heard: the restart packet, then the fault that lasts, if there is one.
void Engine::greet(Channel& c) {
  queue_to(c, restart_packet());
  queue_to(c, fault_packet());
}

Bytes Engine::fault_packet() const {
  if (cond_.jam) return jam_packet();
  if (cond_.error >= 0) return error_packet(static_cast<uint8_t>(cond_.error));
  if (cond_.cartridge == Cartridge::none) return error_packet(0x04);
  return {};
}

uint8_t Engine::next_random() {
  // xorshift32: the same garbage on every run.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<uint8_t>(random_ >> 24);
}

Bytes Engine::shape(Bytes b) {
  switch (cond_.reply) {
    case ReplyMode::shortened:
      b.resize((b.size() + 1) / 2);
      break;
    case ReplyMode::garbled:
      for (uint8_t& x : b) x = next_random();
      break;
    default:
      break;
  }
  return b;
}

// Query replies go through the reply mode; status packets do not.
void Engine::reply(Bytes b) {
  if (cond_.reply == ReplyMode::none) return;
  b = shape(std::move(b));
  if (cond_.reply == ReplyMode::late && cond_.late_reads > 1) {
    ch_->late.push_back(Late{std::move(b), cond_.late_reads});
    return;
  }
  queue_to(*ch_, std::move(b));
}

std::unique_ptr<Printer> make_engine(const EngineOptions& options) {
  return std::make_unique<Engine>(options);
}

}  // namespace sim
