#pragma once
// A data file of the panel open for one call: opened by name beside the program, closed on every
// way out of the call.
#include "panel/device_name.h"
#include "panel/panel.h"
#include "pc/dos/crt.h"

namespace panel {

class Stream {
 public:
  // f is nullptr when the name is a device's, does not fit a path or the file cannot be opened.
  Stream(const char* name, const char* mode) {
    char path[128];
    if (!device_name(name) && data_path(name, path, sizeof path)) f = pc::crt::fopen(path, mode);
  }
  ~Stream() {
    if (f) pc::crt::fclose(f);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  pc::crt::File* f = nullptr;
};

}  // namespace panel
