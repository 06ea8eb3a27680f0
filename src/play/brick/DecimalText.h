#pragma once

#include <cstdint>
#include <string>

namespace Trelix6 {

// The decimal text of a count that changes a little at a time (a brick's hit points): a new
// value rewrites only the trailing digits that differ from the value shown.
class DecimalText {
public:
    // `text` holds the decimal form of `shown`; afterwards it holds that of `value`.
    static void Rewrite(std::string& text, std::int32_t shown, std::int32_t value) {
        // The usual step, one down with the same tens: the last digit alone moves.
        if (shown > 0 && value == shown - 1 && !text.empty() && text.back() != '0') {
            --text.back();
            return;
        }
        if (shown >= 0 && value >= 0 && rewriteTail(text, static_cast<std::uint32_t>(shown),
                                                    static_cast<std::uint32_t>(value)))
            return;
        Write(text, value);
    }
    // Writes the whole text.
    static void Write(std::string& text, std::int32_t value);
    // `text` holds the decimal form of a value of at least 1; afterwards that of one less when
    // at most the last two digits change and the count of digits stays (not 100 to 99, nor
    // 10 to 9); otherwise false, with the text as it was.
    static bool StepDown(std::string& text) {
        const std::size_t size = text.size();
        if (size == 0) return false;
        char* const last = text.data() + size - 1;
        if (*last != '0') [[likely]] {
            --*last;
            return true;
        }
        if (size < 2 || last[-1] == '0' || (size == 2 && last[-1] == '1')) return false;
        --last[-1];
        *last = '9';
        return true;
    }

private:
    // False when the two differ in length (or the text is not as long as `shown`'s digits).
    static bool rewriteTail(std::string& text, std::uint32_t shown, std::uint32_t value) {
        if (value == shown) return !text.empty();
        char* const begin = text.data();
        char* p = begin + text.size();
        while (p != begin) {
            *--p = static_cast<char>('0' + value % 10);
            value /= 10;
            shown /= 10;
            if (value == shown) return true;
            if (value == 0 || shown == 0) return false;  // one has more digits
        }
        return false;
    }
};

}  // namespace Trelix6
