/*
 * Turns the argument list into options in one pass, stopping at the first bad argument with the
 * reason in error. The check for required options waits until the loop ends, so options may come
 * in any order.
 */
#include "EditorServerOptions.h"

#include <charconv>

std::optional<EditorServerOptions> EditorServerOptions::Parse(const std::vector<std::string>& args,
                                                              std::string& error) {
    EditorServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--content") {
            if (!value(o.ContentDir)) return std::nullopt;
        } else if (a == "--host") {
            if (!value(o.Host)) return std::nullopt;
        } else if (a == "--port") {
            if (!value(v)) return std::nullopt;
            int port = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            // The end test refuses trailing text: "80x" stops at the x and fails.
            if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
                error = "--port needs a port number from 0 to 65535, not \"" + v + "\"";
                return std::nullopt;
            }
            o.Port = port;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Help alone is a complete command line, so it lifts the need for --content.
    if (!o.Help && o.ContentDir.empty()) {
        error = "--content is required";
        return std::nullopt;
    }
    return o;
}
