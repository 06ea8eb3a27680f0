/*
 * Turns the argument list into a GameOptions in one pass, then settles the options that start play
 * against each other. The loop reads one option at a time, and those with a value pull in the
 * argument after them; the first bad one ends parsing with no options at all. The combination
 * rules wait until the loop is done, so the order of options on the command line does not matter
 * to them.
 */
#include "app/boot/GameOptions.h"

#include <charconv>

#include <cmath>

namespace Trelix6 {

namespace {

// Succeeds only if the whole text is one number that fits T: "12x" stops before the end, empty
// text has no digits, and too large a value gives an error code. from_chars takes no leading space
// or plus sign, and a minus sign only for signed types, so a seed of "-1" is refused.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    // Stage starts at 1, so its value alone cannot tell "--stage 1" from no --stage.
    bool stageGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop step over the value, which would otherwise be read as
            // the next option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--data-dir") {
            if (!value(o.DataDir)) return std::nullopt;
            // An empty folder would quietly mean the player's own save folder.
            if (o.DataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--now") {
            if (!value(o.Now)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.Script)) return std::nullopt;
        } else if (a == "--country") {
            if (!value(o.Country)) return std::nullopt;
        } else if (a == "--language") {
            if (!value(o.Language)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.Assets)) return std::nullopt;
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.Seed = seed;
        } else if (a == "--frames") {
            long long frames = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, frames) || frames < 0) {
                error = "--frames needs a count, not \"" + v + "\"";
                return std::nullopt;
            }
            o.Frames = frames;
        } else if (a == "--stage") {
            std::int32_t stage = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, stage) || stage < 1) {
                error = "--stage needs a stage number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.Stage = stage;
            stageGiven = true;
        } else if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            if (v == "normal") o.Mode = GameModeType::Normal;
            else if (v == "infinity") o.Mode = GameModeType::Infinity;
            else if (v == "rescue") o.Mode = GameModeType::Rescue;
            else {
                error = "--mode needs normal, infinity or rescue, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(o.Scene)) return std::nullopt;
        } else if (a == "--editor-url") {
            if (!value(o.EditorURL)) return std::nullopt;
        } else if (a == "--editor-rescue") {
            o.EditorRescue = true;
        } else if (a == "--editor-stage") {
            std::int32_t stage = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, stage) || stage < 1) {
                error = "--editor-stage needs a stage number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.EditorStage = stage;
        } else if (a == "--dt") {
            float dt = 0.0f;
            if (!value(v)) return std::nullopt;
            // from_chars can read "nan" and "inf", and NaN would slip past both comparisons, hence
            // the isfinite test. Exactly 1 is allowed, 0 is not.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f) {
                error = "--dt needs seconds between 0 and 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.Dt = dt;
        } else if (auto ours = ServiceOptions::Parse(a, value, o.Services, error)) {
            // An empty result has already fallen through to the unknown-option branch; false here
            // means the option was recognised but could not be accepted.
            if (!*ours) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.EditorStage || o.EditorRescue) {
        if (stageGiven || o.Mode || (o.EditorStage && o.EditorRescue)) {
            error = "--editor-stage and --editor-rescue start play themselves: give one, without --stage or --mode";
            return std::nullopt;
        }
        // "--editor-stage 7" becomes Normal with Stage 7, and "--editor-rescue" becomes Rescue
        // with Stage 1.
        o.Mode = o.EditorRescue ? GameModeType::Rescue : GameModeType::Normal;
        o.Stage = o.EditorStage.value_or(1);
        return o;
    }
    if (stageGiven && !o.Mode) o.Mode = GameModeType::Normal;
    // Mode is filled in by now, so "--stage 12" alone passes as Normal, while "--stage 12 --mode
    // rescue" stops here.
    if (stageGiven && o.Mode != GameModeType::Normal) {
        error = "--stage is for Normal stages only";
        return std::nullopt;
    }
    return o;
}

}  // namespace Trelix6
