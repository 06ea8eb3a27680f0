/*
 * Checks two hash functions against fixed expected values and against themselves through a second
 * way of calling them. The same content given as text or as bytes, or as an integer or its four
 * bytes, must hash alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Md5.h"
#include "engine/base/XxHash32.h"

using engine::Md5;
using engine::XxHash32;

TEST(Md5, LowercaseHexOfUtf8Bytes) {
    struct Case { std::string text; const char* hex; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"https://cdn.example.com/banner/promo_01.png", "ddc82e96de8b02a61f12a1d04585ac92"},
        {"https://cdn.example.com/\xEB\xB0\xB0\xEB\x84\x88.png", "26a0144f5fbb6cf71148e690dfef1149"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5::hex(c.text), c.hex);
        std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        // The span overload must agree with the text one, including for bytes above 0x7F.
        EXPECT_EQ(Md5::hex(std::span<const std::uint8_t>(bytes)), c.hex);
    }
}

TEST(XxHash32, PublishedValues) {
    EXPECT_EQ(XxHash32::hash("", 0, 0), 0x02CC5D05u);
    EXPECT_EQ(XxHash32::hash("abc", 3, 0), 0x32D153FFu);
    // Inputs over 16 bytes take the four-lane path.
    const std::string longer(100, 'x');
    // Shows only that the seed changes the result for a long input, not what the result is.
    EXPECT_NE(XxHash32::hash(longer.data(), longer.size(), 0), XxHash32::hash(longer.data(), longer.size(), 1));
}

TEST(XxHash32, Int32HashesItsLittleEndianBytes) {
    for (std::int32_t v : {0, 1, -1, INT32_MIN, INT32_MAX - 1, 0x12345678}) {
        // Shifting the unsigned copy avoids sign extension: 0x12345678 becomes 78 56 34 12, and -1
        // becomes four FF bytes. Building the bytes by shifts gives this order on any host.
        const auto u = static_cast<std::uint32_t>(v);
        const std::uint8_t le[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                    static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        for (std::uint32_t seed : {0u, 0xDEADBEEFu})
            EXPECT_EQ(XxHash32::hashInt32(v, seed), XxHash32::hash(le, 4, seed)) << v;
    }
}
