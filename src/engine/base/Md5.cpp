/*
 * Hashes a byte span in one OpenSSL call and spells the digest as hex. The text overload views its
 * characters as bytes and shares that path, and a failure is logged and returned as an empty
 * string.
 */
#include "engine/base/Md5.h"

#include <openssl/evp.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Fetched once: an implicit fetch on every digest costs more than the digest itself.
const EVP_MD* md5Algorithm() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

}  // namespace

std::string Md5::hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* md = md5Algorithm();
    if (!md || EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1) {
        Log::error("Md5: digest failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so the byte 0x3c becomes "3c".
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return out;
}

std::string Md5::hex(std::string_view text) {
    return hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
