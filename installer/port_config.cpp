// The installer rewrites only the lines the archive's copy already holds; it never makes the
// file or adds a line, so the layout stays the panel's own, and bytes after a Ctrl-Z stay too. The
// old file moves to the panel's backup name while the new one takes its place, so a rewrite that
// stops between the two is found again by the panel's start-up.
#include "installer/port_config.h"

#include <cstdio>
#include <string_view>

#include "installer/dialogs.h"
#include "installer/inst.h"
#include "installer/window.h"
#include "panel/printer/config.h"
#include "pc/dos/crt.h"
#include "pc/dos/replace.h"

namespace inst {

namespace {

namespace crt = pc::crt;

constexpr int kPath = 112;

bool name(char (&out)[kPath], const char* dir, const char* file) {
  const int n = std::snprintf(out, sizeof out, "%s%s", dir, file);
  return n > 0 && n < int(sizeof out);
}

}  // namespace

int write_port(const char* dir, int port) {
  char cfg[kPath], temp[kPath], backup[kPath];
  if (!dir || !name(cfg, dir, "inkdesk.cfg") || !name(temp, dir, "xxx.xxx") ||
      !name(backup, dir, "cfg.old"))
    return 1;
  crt::File* in = crt::fopen(cfg, "r");
  if (!in) return 1;
  const crt::Replace r{cfg, temp, backup};
  crt::File* out = crt::replace_open(r, "w");
  if (!out) {
    crt::fclose(in);
    return 1;
  }
  // Every line that holds the port's key, whichever section it stands in; a failed write shows
  // in the stream's error.
  const bool read_whole =
      panel::copy_config_lines(in, out, [port](const char* line, int n, crt::File* f) {
        if (std::string_view(line, size_t(n)).find("LPT =") == std::string_view::npos) return false;
        panel::put_config_key(f, "LPT =", port);
        return true;
      });
  if (crt::fclose(in) != 0 || !read_whole) {
    crt::replace_abandon(r, out);
    return 2;
  }
  return crt::replace_close(r, out) == crt::kReplaced ? 0 : 2;
}

void select_port() {
  help_box();
  write_port(Install_path, choose_port());
}

}  // namespace inst
