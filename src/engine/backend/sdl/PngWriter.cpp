/*
 * Encodes a tightly packed RGBA buffer into a file with libpng, returning false with a short
 * reason in the optional error string when a step fails.
 */
#include "engine/backend/sdl/PngWriter.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

namespace engine {

bool PngWriter::write(const std::filesystem::path& path, int width, int height,
                      std::span<const std::uint8_t> rgba, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // The factors are widened before multiplying, so a large picture does not overflow int. A
    // longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fail("the picture is empty or shorter than its size");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return fail("cannot open the file for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory");
    }
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    // The rows point into the caller's buffer, so no pixels are copied.
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    // libpng reports errors by jumping back here. The row vector is built beforehand so that the
    // jump does not skip its destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("the PNG encoder failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The closing deleter discards its result, so buffered bytes are pushed out here, where a
    // failed write can still be reported.
    if (std::fflush(file.get()) != 0) return fail("the file could not be written");
    return true;
}

}  // namespace engine
