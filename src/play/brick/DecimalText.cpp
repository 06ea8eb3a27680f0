/*
 * Replaces a text with a value's digits; the longest, -2147483648, takes 11 of 16 characters.
 */
#include "play/brick/DecimalText.h"

#include <charconv>

namespace Trelix6 {

void DecimalText::Write(std::string& text, std::int32_t value) {
    char digits[16];
    text.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace Trelix6
