#pragma once
// What the C run time did for a DOS program: exit handlers, program end, the standard error
// handle and the far heap.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

// Thrown by pc::exit() after the exit handlers ran; run_program() and tests catch it. The
// programs never see it: for them exit() simply does not return.
struct ProgramExit {
  int status;
};

class Runtime {
 public:
  Runtime(Machine& m, const Settings& s);
  int add_exit_handler(ExitHandler fn);
  [[noreturn]] void exit(int status);
  int exit_status() const { return status_; }

  void write_stderr(const char* text, size_t n);
  const std::string& stderr_text() const { return stderr_; }  // everything written, for tests
  void set_stderr_echo(bool on) { echo_ = on; }               // off in unit tests

  void* farmalloc(uint32_t n);
  void farfree(void* p);
  // Bytes the far heap may still hand out; a test lowers it to provoke "Out of memory!".
  void set_heap_limit(uint64_t bytes) { heap_left_ = bytes; }

 private:
  Machine& m_;
  std::vector<ExitHandler> handlers_;
  bool finished_ = false;
  int status_ = 0;
  std::string stderr_;
  bool echo_ = true;
  uint64_t heap_left_;
};

}  // namespace pc
