#include "ctl/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ctl/exit.h"

namespace ctl {

namespace {

int g_write_errno = 0;  // the first failed write's reason

void note_failure(int why) {
  if (g_write_errno == 0) g_write_errno = why != 0 ? why : EIO;
}

}  // namespace

bool put_out(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  note_failure(errno);
  return false;
}

bool output_lost() {
  return g_write_errno != 0;
}

int close_output(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) note_failure(errno);
  // A standard output closed from the start is no failure while nothing was written to it.
  if (std::fclose(stdout) != 0 && errno != EBADF) note_failure(errno);
  if (g_write_errno == 0) return status;
  std::fprintf(stderr, "inkctl: write error: %s\n", std::strerror(g_write_errno));
  return status == kExitOk ? kExitFailed : status;
}

}  // namespace ctl
