#pragma once
// Runs the real programs headless on a copy of the staged hard disk and collects what they leave.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;
  std::string stderr_text;
  std::string trace;
};

class Disk {
 public:
  // A fresh copy of build/stage/disk in a temporary folder.
  Disk();
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  std::filesystem::path root() const { return root_; }
  std::filesystem::path c() const { return root_ / "disk" / "C"; }
  std::filesystem::path panel_dir() const { return c() / "QX2740"; }

  // Runs inkdesk headless with the script; extra_ini is appended to the machine settings.
  Run run_panel(const std::string& script, const std::string& extra_ini = "") const;
  // The same for any program of the disk (the installer on A:).
  Run run(const std::filesystem::path& exe, const std::string& script,
          const std::string& extra_ini = "") const;

 private:
  std::filesystem::path root_;
};

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// True when main button 0-3 shows the current look: its upper-left edge is black (sunken); the
// idle look has it white (raised).
bool button_current(const Image& img, int button);

// Reads an 8-bit RGB or RGBA PNG; false when it cannot.
bool read_png(const std::filesystem::path& p, Image* out);

}  // namespace e2e
