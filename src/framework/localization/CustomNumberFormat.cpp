/*
 * Formats a number by a picture of digit places and literals. Apply refuses text arguments, splits
 * the picture into sections, picks one by the number's sign and hands its tokens to Render. Render
 * gets the rounded magnitude from Digits as decimal strings and lays them over the tokens.
 * SplitSections and Tokens must keep the same quote and escape rules, since Tokens relies on the
 * quotes being closed.
 */
#include "framework/localization/CustomNumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Net::Orvane::Localization {

namespace {

enum class TokenKind { Zero, Hash, Point, Comma, Literal };

struct Token {
    TokenKind kind;
    std::string text;  // literal text
};

bool IsDigit(TokenKind k) { return k == TokenKind::Zero || k == TokenKind::Hash; }

// Splits at ";" outside quotes; false on an unclosed quote.
bool SplitSections(std::string_view picture, std::vector<std::string_view>& out) {
    // A backslash escapes only outside quotes; inside them it is ordinary text, and only the same
    // quote character closes. "#,##0;''" gives two sections, the second two characters long and so
    // not empty.
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    if (quote) return false;
    out.push_back(picture.substr(start));
    return true;
}

std::vector<Token> Tokens(std::string_view section) {
    std::vector<Token> tokens;
    const auto literal = [&](std::string_view s) {
        if (!tokens.empty() && tokens.back().kind == TokenKind::Literal)
            tokens.back().text += s;
        else
            tokens.push_back({TokenKind::Literal, std::string(s)});
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': tokens.push_back({TokenKind::Zero, {}}); break;
            case '#': tokens.push_back({TokenKind::Hash, {}}); break;
            case '.': tokens.push_back({TokenKind::Point, {}}); break;
            case ',': tokens.push_back({TokenKind::Comma, {}}); break;
            case '\\':
                if (i + 1 < section.size()) literal(section.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                // SplitSections has refused unclosed quotes and does not cut inside a quoted part,
                // so the closing quote is found within this section.
                const std::size_t close = section.find(c, i + 1);
                literal(section.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            default: literal(section.substr(i, 1));
        }
    }
    return tokens;
}

// A comma goes before a digit when the count of digits from it to the end is a multiple of three,
// except at the start: "1500" has 3 left at index 1, giving "1,500".
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Integer and fraction digits of |value| rounded to `decimals` places.
void Digits(const FormatArg& arg, int decimals, std::string& whole, std::string& fraction) {
    if (const auto* i = std::get_if<std::int64_t>(&arg)) {
        // Unsigned subtraction also gives the magnitude of the smallest int64, where a signed
        // negation would overflow. Whole numbers are not turned into a double here, so large ones
        // keep all their digits.
        const std::uint64_t mag = *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        whole = std::to_string(mag);
        fraction.assign(static_cast<std::size_t>(decimals), '0');
        return;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(std::get<double>(arg)));
    const std::string text = buf;
    const std::size_t point = text.find('.');
    whole = text.substr(0, point);
    fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

std::string Render(const std::vector<Token>& tokens, const FormatArg& arg, bool withSign) {
    std::size_t point = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Point) {
            point = i;
            break;
        }
    // Integer part: how many digit places, from the first "0" how many are forced, grouping.
    int intPlaces = 0, minWhole = 0;
    bool grouping = false, forced = false;
    // Places after the first "0" are forced too, even a "#": "#,##0" has four places and one
    // forced digit, "0##" has three of both.
    for (std::size_t i = 0; i < point; ++i) {
        if (!IsDigit(tokens[i].kind)) continue;
        ++intPlaces;
        forced = forced || tokens[i].kind == TokenKind::Zero;
        if (forced) ++minWhole;
    }
    int firstDigit = -1, lastDigit = -1;
    for (std::size_t i = 0; i < point; ++i)
        if (IsDigit(tokens[i].kind)) {
            if (firstDigit < 0) firstDigit = static_cast<int>(i);
            lastDigit = static_cast<int>(i);
        }
    for (int i = firstDigit + 1; i < lastDigit; ++i)
        if (tokens[static_cast<std::size_t>(i)].kind == TokenKind::Comma) grouping = true;
    int decimals = 0, minDecimals = 0;
    for (std::size_t i = point + 1; i < tokens.size(); ++i)
        if (IsDigit(tokens[i].kind)) {
            ++decimals;
            // The last "0" sets the minimum: "0.0##" has decimals 3 and minDecimals 1, so 1.5
            // arrives as "500" and is trimmed to "5".
            if (tokens[i].kind == TokenKind::Zero) minDecimals = decimals;
        }

    std::string whole, fraction;
    Digits(arg, decimals, whole, fraction);
    // A lone zero counts as no digits, so "#" shows nothing for 0; the padding below restores
    // zeros for forced places.
    if (whole == "0") whole.clear();
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
    // Tested after rounding, so -0.4 under "0" gives "0" and not "-0".
    const bool isZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');

    std::string out = withSign && !isZero ? "-" : "";
    // Digits fill the integer places from the right; the leftmost place takes the rest.
    std::size_t taken = 0;
    int place = 0;
    for (std::size_t i = 0; i < point; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Literal) {
            out += t.text;
        } else if (IsDigit(t.kind)) {
            ++place;
            if (grouping) {
                // With grouping the whole number goes out at the first place; the later places add
                // nothing.
                if (place == 1) out += Grouped(whole);
                continue;
            }
            // 5551234 under "000-0000" has 7 places: the first three leave 6, 5 and 4 digits, so
            // "555" comes before the dash and "1234" after it.
            const std::size_t keepRight = static_cast<std::size_t>(intPlaces - place);
            while (taken < whole.size() && whole.size() - taken > keepRight) out += whole[taken++];
        }
    }
    std::size_t next = 0;
    for (std::size_t i = point; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Literal) {
            out += t.text;
        } else if (t.kind == TokenKind::Point) {
            if (intPlaces == 0) out += whole;  // ".00" still shows the whole part
            // A fraction trimmed to nothing takes the point with it: 2.0 under "0.##" gives "2".
            if (!fraction.empty()) out += '.';
        } else if (IsDigit(t.kind) && next < fraction.size()) {
            out += fraction[next++];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> CustomNumberFormat::Apply(const FormatArg& arg, std::string_view picture) {
    if (std::holds_alternative<std::string>(arg)) return std::nullopt;
    std::vector<std::string_view> sections;
    if (!SplitSections(picture, sections) || sections.size() > 3) return std::nullopt;
    // The double serves only to test for sign and zero, which survive the conversion of large
    // integers; Render gets the original argument.
    const double value = std::holds_alternative<std::int64_t>(arg) ? static_cast<double>(std::get<std::int64_t>(arg))
                                                                   : std::get<double>(arg);
    std::size_t pick = 0;
    if (value < 0 && sections.size() >= 2) pick = 1;
    if (value == 0 && sections.size() == 3) pick = 2;
    // Under "0;;'none'", -5 picks the empty second section, falls back to the first and so shows
    // its minus sign: "-5". Zero shows "none".
    if (sections[pick].empty()) pick = 0;
    // Only the first section shows a minus sign; the negative section is its own picture.
    return Render(Tokens(sections[pick]), arg, pick == 0 && value < 0);
}

}  // namespace Net::Orvane::Localization
