// The C run time's child-program calls (spawn, on 4B00h and 4Dh) and its estimate of the memory
// left for a child.
#include <cstdarg>
#include <string>
#include <vector>

#include "pc/dos/crt.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace pc::crt {

namespace {
constexpr long long kDefaultFree = 512 * 1024;
}  // namespace

int spawnv(const char* dospath, const char* const argv[]) {
  if (!dospath || !argv) return -1;
  std::string tail;
  for (const char* const* a = argv[0] ? argv + 1 : argv; *a; ++a) tail += std::string(" ") + *a;
  if (tail.size() > kExecMaxTail) return -1;
  std::vector<uint8_t> block(1, uint8_t(tail.size()));
  block.insert(block.end(), tail.begin(), tail.end());
  block.push_back('\r');
  ExecBlock eb;
  eb.tail = block.data();
  eb.arg0 = argv[0];
  Regs r;
  r.ax = 0x4B00;
  int21(r, const_cast<char*>(dospath), &eb);
  if (r.cf) return -1;
  r = Regs();
  r.ax = 0x4D00;
  int21(r);
  return r.ax;  // AH is not 0 when the child did not end by itself (killed, crashed)
}

int spawnl(const char* dospath, const char* arg0, ...) {
  std::vector<const char*> args{arg0};
  if (arg0) {
    va_list ap;
    va_start(ap, arg0);
    while (const char* a = va_arg(ap, const char*)) args.push_back(a);
    va_end(ap);
  }
  args.push_back(nullptr);
  return spawnv(dospath, args.data());
}

uint32_t farcoreleft() {
  long long n = current().settings().get_int("memory", "free", kDefaultFree);
  return n < 0 ? 0 : n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : uint32_t(n);
}

}  // namespace pc::crt
