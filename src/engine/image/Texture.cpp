/*
 * Turns PNG or JPEG bytes into 8-bit RGBA pixels. Texture::loadImage picks a decoder by the
 * leading bytes, and the decoder fills local size, pixel and error variables. The members are
 * overwritten only after it succeeds, so a bad picture leaves the texture as it was. libpng's
 * simplified API reports errors by return value, while libjpeg reports them through a callback
 * that must not return, which is why the JPEG path needs a long jump.
 */
#include "engine/image/Texture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

// Larger pictures are refused rather than allocated (a banner is a few hundred pixels).
constexpr std::uint32_t kMaxSide = 8192;

bool isPng(std::span<const std::uint8_t> b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool decodePng(std::span<const std::uint8_t> bytes, int& w, int& h, std::vector<std::uint8_t>& out,
               std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    // Checked before the buffer is sized: at the limit, 8192 x 8192 x 4 is 268435456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        error = "unsupported size";
        return false;
    }
    // The requested format makes libpng convert grey, palette and opaque pictures too, so four
    // bytes per pixel hold whatever the source.
    image.format = PNG_FORMAT_RGBA;
    out.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

// mgr has to stay the first member, because jpegFail casts the library's jpeg_error_mgr pointer
// back to JpegError.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return. The message is formatted first, while info still
// describes the error.
void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// Kept apart from the C++ objects it fills, so the long jump skips no destructor.
bool decodeJpegRows(std::span<const std::uint8_t> bytes, jpeg_decompress_struct& info,
                    JpegError& err, std::uint8_t* (*grow)(void*, std::size_t), void* ctx) {
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // An error raised in the library calls below lands here a second time, now with a nonzero
    // value.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
        info.image_height > kMaxSide) {
        std::snprintf(err.message, sizeof err.message, "unsupported size");
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    std::uint8_t* base = grow(ctx, stride * info.output_height);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row: for a width of 100 the stride is 400, so row 2 starts at byte 800.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = base + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeJpeg(std::span<const std::uint8_t> bytes, int& w, int& h, std::vector<std::uint8_t>& out,
                std::string& error) {
    jpeg_decompress_struct info;
    JpegError err;
    err.message[0] = '\0';
    // Captures nothing, so it converts to the plain function pointer decodeJpegRows takes; the
    // vector travels through ctx.
    auto grow = [](void* ctx, std::size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->assign(n, 0);
        return v->data();
    };
    if (!decodeJpegRows(bytes, info, err, grow, &out)) {
        error = err.message;
        return false;
    }
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    return true;
}

}  // namespace

bool Texture::loadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> out;
    std::string why;
    bool ok = false;
    if (isPng(bytes))
        ok = decodePng(bytes, w, h, out, why);
    else if (isJpeg(bytes))
        ok = decodeJpeg(bytes, w, h, out, why);
    else
        why = "not a PNG or JPEG image";
    if (!ok) {
        if (error) *error = why.empty() ? "cannot decode" : why;
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_ = std::move(out);
    return true;
}

}  // namespace engine
