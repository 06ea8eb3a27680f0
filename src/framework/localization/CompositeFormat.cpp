/*
 * Expands "{index:spec}" placeholders in a text. Format scans it once, copies literal characters
 * and hands each chosen argument to Specified, which picks Plain for an empty spec, Standard for a
 * letter with optional digits, and CustomNumberFormat for the rest. A nullopt from any step ends
 * the whole call, so callers never receive half-filled text.
 */
#include "framework/localization/CompositeFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "framework/localization/CustomNumberFormat.h"

namespace Net::Orvane::Localization {

namespace {

std::string Plain(const FormatArg& arg) {
    if (const auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&arg)) {
        char buf[64];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return std::get<std::string>(arg);
}

// "N" and "D02" qualify; "#,##0" does not and is treated as a custom pattern.
bool IsStandard(std::string_view spec) {
    if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
    for (char c : spec.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}

int Precision(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int n = 0;
    // Capping at every step keeps long digit runs from overflowing: "250" goes 2, 25, 99. The
    // digits were already checked by IsStandard.
    for (char c : digits) n = std::min(99, n * 10 + (c - '0'));
    return n;
}

// "D<n>": whole numbers padded with zeros; "N<n>": grouped with n decimals (2 by default);
// any other single letter is unknown.
std::optional<std::string> Standard(const FormatArg& arg, std::string_view spec) {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    const std::string_view digits = spec.substr(1);
    if (kind == 'D') {
        if (std::holds_alternative<std::string>(arg)) return std::nullopt;
        // A double is rounded to the nearest whole number, halves away from zero: 2.5 becomes 3.
        const std::int64_t v = std::holds_alternative<std::int64_t>(arg) ? std::get<std::int64_t>(arg)
                                                                         : std::llround(std::get<double>(arg));
        // The magnitude is taken in unsigned arithmetic because negating the smallest 64-bit value
        // would overflow as a signed number.
        const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        std::string text = std::to_string(mag);
        const int width = Precision(digits, 0);
        // The sign does not count towards the width: -5 with "D02" gives "-05".
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
        return v < 0 ? "-" + text : text;
    }
    if (kind == 'N') {
        const int decimals = Precision(digits, 2);
        // Zero decimals need a pattern of their own, without the decimal point.
        return CustomNumberFormat::Apply(arg, decimals ? "#,##0." + std::string(decimals, '0') : "#,##0");
    }
    return std::nullopt;
}

std::optional<std::string> Specified(const FormatArg& arg, std::string_view spec) {
    if (spec.empty()) return Plain(arg);
    if (IsStandard(spec)) return Standard(arg, spec);
    return CustomNumberFormat::Apply(arg, spec);
}

}  // namespace

std::optional<std::string> CompositeFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // "}}" stands for one literal brace; a single one outside a placeholder fails the format.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a spec cannot contain one.
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view inner = format.substr(i + 1, close - i - 1);
        const std::size_t colon = inner.find(':');
        // Without a colon the count is npos, which takes all of `inner`.
        const std::string_view indexText = inner.substr(0, colon);
        if (indexText.empty()) return std::nullopt;
        std::size_t index = 0;
        for (char d : indexText) {
            if (d < '0' || d > '9') return std::nullopt;
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (index >= args.size()) return std::nullopt;
        auto piece = Specified(args[index], colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1));
        if (!piece) return std::nullopt;
        out += *piece;
        // Continues from the closing brace, which the loop's increment then skips: for "{0:D02}"
        // at 0, close is 6 and scanning resumes at 7.
        i = close;
    }
    return out;
}

}  // namespace Net::Orvane::Localization
