// Only the low bytes of width and height are taken from the headers, and the palette is
// ignored: the logo must be painted in the screen palette's indexes.
#include "panel/logo.h"

#include "panel/stream.h"
#include "toolkit/display/surface.h"

namespace panel {
namespace {

constexpr int kHeaderBytes = 118;  // file header, information header, 16-entry palette
constexpr int kWidthByte = 18, kHeightByte = 22;

// A negative coordinate would mean an absolute one to the toolkit: such pixels are off the
// logo's window and simply not drawn.
void put(int x, int y, int color) {
  if (x >= 0 && y >= 0) tk::hputpixel(x, y, color);
}

}  // namespace

int disp_logo(int start_x, int end_y, const char* logo_file) {
  Stream in(logo_file, "rb");
  if (!in.f) return -1;

  int width = -1, height = -1, read = 0;
  for (; read < kHeaderBytes; ++read) {
    int b = pc::crt::fgetc(in.f);
    if (b == pc::crt::kEOF) break;
    if (read == kWidthByte) width = b;
    if (read == kHeightByte) height = b;
  }
  if (height < 0) return -1;

  int read_byte = (width + 1) / 2;
  int total_byte = (read_byte + 3) / 4 * 4;
  for (int row = 0, y = end_y; row < height; ++row, --y) {
    for (int j = 0; j < total_byte; ++j) {
      int b = pc::crt::fgetc(in.f);
      if (b == pc::crt::kEOF) return 0;  // a short file: the rest stays as it was
      if (j < read_byte) {
        put(start_x + 2 * j, y, b >> 4);
        put(start_x + 2 * j + 1, y, b & 0x0F);
      }
    }
  }
  return 0;
}

}  // namespace panel
