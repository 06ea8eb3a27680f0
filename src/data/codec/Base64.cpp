/*
 * Wraps OpenSSL's block base64 functions. Decode checks the text itself first, because
 * EVP_DecodeBlock skips surrounding white space and does not say how much padding it met.
 */
#include "data/codec/Base64.h"

#include <openssl/evp.h>

namespace Trelix6 {

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for every three bytes begun: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

bool Base64::Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 4 != 0) return false;
    for (char c : text) {
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '/' || c == '=';
        if (!valid) return false;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // '=' only as the last one or two characters.
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return false;
    bytes.resize(3 * (text.size() / 4));
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return false;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3 bytes, and taking off the
    // 2 padding characters leaves the single byte 'A'.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return true;
}

}  // namespace Trelix6
