#pragma once

// Tests only: a PNG picture (a screenshot, an ANSI file drawn by a viewer)
// read into red, green and blue pixels with libpng, so that tests can look
// at the colour of known cells.

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fixture {

struct Pixel {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Pixel&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row

  const Pixel& At(int x, int y) const { return pixels[y * width + x]; }
};

// Reads the PNG at path; false when it cannot be read.
inline bool ReadPng(const std::string& path, Image* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.resize(static_cast<size_t>(image->width) * image->height);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    image->pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  }
  return true;
}

}  // namespace fixture
