#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/localization/FormatArg.h"

namespace Net::Orvane::Localization {

// Composite formatting of texts: "{0}", "{1}", ... take the arguments in order; "{{" and
// "}}" stand for braces. Supported specifiers: "{0:D2}" (zero-padded digits), "{0:N0}" and
// "{0:#,##0}" (thousands separated by ","). A placeholder past the arguments, an unclosed
// brace or an unknown specifier is a failure (nullopt).
class CompositeFormat {
public:
    static std::optional<std::string> Format(std::string_view format, std::span<const FormatArg> args);
};

}  // namespace Net::Orvane::Localization
