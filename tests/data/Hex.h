/*
 * Small helpers that let codec tests write expected MessagePack bytes as readable hex, join them,
 * and print results as hex for comparison.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Trelix6::test {

// "97 A6 42" -> bytes; spaces are ignored.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c != ' ') digits.push_back(c);
    }
    // Digits are paired after the spaces are gone, so "424C" and "42 4C" give the same two bytes.
    // An unpaired last digit is ignored.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fixstr (or str 8) encoding of a short text.
inline std::vector<std::uint8_t> Str(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (text.size() < 32) {
        bytes.push_back(static_cast<std::uint8_t>(0xA0 | text.size()));
    } else {
        // From 32 bytes on, the length no longer fits the five low bits of a fixstr. It then takes
        // one byte of its own, so the text may have at most 255 bytes.
        bytes.push_back(0xD9);
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Two digits, a space and the terminating null fill it exactly.
    char buffer[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    return text;
}

}  // namespace Trelix6::test
