#include "pc/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/frontend/frontend.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

Runtime::Runtime(Machine& m, const Settings& s)
    : m_(m), heap_left_(uint64_t(std::max(0LL, s.get_int("memory", "far", 16 << 20)))) {}

int Runtime::add_exit_handler(ExitHandler fn) {
  if (handlers_.size() >= 32) return -1;
  handlers_.push_back(fn);
  return 0;
}

void Runtime::exit(int status) {
  status_ = status;
  // Each handler leaves the table before it runs: one that calls exit() itself (a fatal error
  // while restoring the display) goes on with the rest and ends with its own status, as the C
  // run time did.
  while (!handlers_.empty()) {
    ExitHandler fn = handlers_.back();
    handlers_.pop_back();
    fn();
  }
  if (!finished_) {
    finished_ = true;
    m_.trace().event("exit " + std::to_string(status_));
    if (m_.frontend()) m_.frontend()->finish(m_, status_);
  }
  throw ProgramExit{status_};
}

void Runtime::write_stderr(const char* text, size_t n) {
  stderr_.append(text, n);
  if (echo_) {
    std::fwrite(text, 1, n, stderr);
    std::fflush(stderr);
  }
}

// Each block carries its size in front so that farfree can give it back to the limit.
void* Runtime::farmalloc(uint32_t n) {
  if (uint64_t(n) + 16 > heap_left_) return nullptr;
  auto* p = static_cast<uint8_t*>(std::malloc(size_t(n) + 16));
  if (!p) return nullptr;
  heap_left_ -= uint64_t(n) + 16;
  std::memcpy(p, &n, sizeof n);
  return p + 16;
}

void Runtime::farfree(void* ptr) {
  if (!ptr) return;
  auto* p = static_cast<uint8_t*>(ptr) - 16;
  uint32_t n;
  std::memcpy(&n, p, sizeof n);
  heap_left_ += uint64_t(n) + 16;
  std::free(p);
}

int atexit(ExitHandler fn) {
  return current().runtime().add_exit_handler(fn);
}
void exit(int status) {
  current().runtime().exit(status);
}
void write_stderr(const char* text, size_t n) {
  current().runtime().write_stderr(text, n);
}
void* farmalloc(uint32_t n) {
  return current().runtime().farmalloc(n);
}
void* farcalloc(uint32_t count, uint32_t size) {
  uint64_t total = uint64_t(count) * size;
  if (total > 0xFFFFFFFFu) return nullptr;
  void* p = farmalloc(uint32_t(total));
  if (p) std::memset(p, 0, size_t(total));
  return p;
}
void farfree(void* p) {
  current().runtime().farfree(p);
}

}  // namespace pc
