#include "pc/frontend/png.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace pc {

bool write_png(const std::string& path, const Frame& frame, std::string* error) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != size_t(frame.width) * size_t(frame.height)) {
    if (error) *error = "no picture to write";
    return false;
  }
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    uint32_t p = frame.pixels[i];
    rgb[3 * i] = uint8_t(p >> 16);
    rgb[3 * i + 1] = uint8_t(p >> 8);
    rgb[3 * i + 2] = uint8_t(p);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool read_png(const std::string& path, Frame* frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian words 0xAARRGGBB
  std::vector<uint32_t> px(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  for (uint32_t& v : px) v &= 0x00FFFFFF;
  frame->width = int(image.width);
  frame->height = int(image.height);
  frame->pixels = std::move(px);
  return true;
}

}  // namespace pc
