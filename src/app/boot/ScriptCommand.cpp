/*
 * Turns the text of a run script into a list of commands, or into an error message for the first
 * bad line. Each line is trimmed, split by Words and matched on its first word, which decides how
 * many arguments must follow and which fields of the ScriptCommand are filled. The whole text is
 * checked before anything is returned, so a mistake in the last line yields no commands at all.
 */
#include "app/boot/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Trelix6 {

namespace {

std::string Trim(const std::string& s) {
    // The set includes \r so that scripts with Windows line endings parse, since getline removes
    // only the \n.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool Number(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // Accepts only text that is a number from end to end: "1.5" passes, while "1.5s" stops short
    // of the end and fails, as does empty text. from_chars also reads "inf" and "nan", so isfinite
    // turns them away.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Splits into words; a double-quoted word may hold spaces and \" \\ escapes.
bool Words(const std::string& line, std::vector<std::string>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character as it stands, whatever it is, so \n gives
                // the letter n. A backslash that ends the line has nothing to escape and is added
                // as text, and the quote then counts as unclosed.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // Reached for "" too, which yields an empty word; that is how a script can expect an empty
        // text.
        out.push_back(word);
    }
    return true;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ScriptCommand::ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        // Only a # that starts the line makes a comment; later in a line it is part of an
        // argument. Skipped lines still count in lineNo.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> w;
        const auto bad = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        if (!Words(line, w)) return bad("unclosed quote");
        ScriptCommand c;
        c.line = lineNo;
        c.source = line;
        // There is at least one word here, because the line is trimmed and not empty.
        const std::string& op = w[0];
        // The count n leaves out the command word itself, hence the + 1.
        const auto args = [&](std::size_t n) { return w.size() == n + 1; };
        if (op == "wait" || op == "frames") {
            if (!args(1) || !Number(w[1], c.number) || c.number < 0) return bad("needs one number");
            if (op == "frames" && c.number != std::floor(c.number)) return bad("needs a whole number");
            // Beyond these a count no longer fits the frame counter (and would run no frame).
            if (op == "wait" && c.number > kMaxWaitSeconds)
                return bad("waits at most " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) + " seconds");
            if (op == "frames" && c.number > kMaxFrames)
                return bad("runs at most " + std::to_string(static_cast<long long>(kMaxFrames)) + " frames");
            c.kind = op == "wait" ? Kind::Wait : Kind::Frames;
        } else if (op == "tap") {
            if (!args(1)) return bad("needs a widget path");
            c.kind = Kind::Tap;
            c.path = w[1];
        } else if (op == "down" || op == "move" || op == "up") {
            double x = 0, y = 0;
            if (!args(2) || !Number(w[1], x) || !Number(w[2], y)) return bad("needs X Y");
            c.kind = op == "down" ? Kind::Down : op == "move" ? Kind::Move : Kind::Up;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (op == "back" || op == "pause" || op == "resume" || op == "quit") {
            if (!args(0)) return bad("takes no arguments");
            c.kind = op == "back" ? Kind::Back : op == "pause" ? Kind::Pause : op == "resume" ? Kind::Resume : Kind::Quit;
        } else if (op == "aim") {
            if (!args(1) || !Number(w[1], c.number) || std::fabs(c.number) > 90.0)
                return bad("needs DEGREES from -90 to 90");
            c.kind = Kind::Aim;
        } else if (op == "screenshot") {
            if (!args(1)) return bad("needs a file");
            c.kind = Kind::Screenshot;
            c.path = w[1];
        } else if (op == "expect") {
            // Tested before the path forms, so "expect state active" is read as a scene state and
            // rejected, not as a check of an object named state.
            if (args(2) && w[1] == "state") {
                if (w[2] != "Title" && w[2] != "Main" && w[2] != "Game") return bad("state is Title, Main or Game");
                c.kind = Kind::ExpectState;
                c.text = w[2];
            } else if (args(2) && (w[2] == "active" || w[2] == "inactive")) {
                c.kind = w[2] == "active" ? Kind::ExpectActive : Kind::ExpectInactive;
                c.path = w[1];
            } else if (args(3) && w[2] == "text") {
                c.kind = Kind::ExpectText;
                c.path = w[1];
                c.text = w[3];
            } else {
                return bad("expect PATH active|inactive, expect PATH text \"TEXT\" or expect state STATE");
            }
        } else {
            return bad("unknown command");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}  // namespace Trelix6
