#include "framework/localization/CompositeFormat.h"

#include <cmath>
#include <cstdio>

namespace Net::Orvane::Localization {

namespace {

std::string Plain(const FormatArg& arg) {
    if (const auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&arg)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return std::get<std::string>(arg);
}

std::optional<std::int64_t> Whole(const FormatArg& arg) {
    if (const auto* i = std::get_if<std::int64_t>(&arg)) return *i;
    if (const auto* d = std::get_if<double>(&arg)) return static_cast<std::int64_t>(std::llround(*d));
    return std::nullopt;
}

std::string Grouped(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::optional<std::string> Specified(const FormatArg& arg, std::string_view spec) {
    if (spec.empty()) return Plain(arg);
    if (spec == "N0" || spec == "#,##0" || spec == "#,0") {
        auto v = Whole(arg);
        if (!v) return std::nullopt;
        return Grouped(*v);
    }
    if (spec[0] == 'D' || spec[0] == 'd') {
        auto v = Whole(arg);
        if (!v) return std::nullopt;
        int width = 0;
        for (char c : spec.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            width = width * 10 + (c - '0');
        }
        std::string digits = std::to_string(*v < 0 ? -*v : *v);
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        return *v < 0 ? "-" + digits : digits;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CompositeFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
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
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view inner = format.substr(i + 1, close - i - 1);
        const std::size_t colon = inner.find(':');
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
        i = close;
    }
    return out;
}

}  // namespace Net::Orvane::Localization
