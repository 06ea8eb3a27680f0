/*
 * Reads the simulator's command line into SimOptions and checks that the options fit together.
 * Each value is checked for form and range as it is read; rules between options wait until the
 * loop is done, so their order on the line does not matter. When Parse returns false the options
 * may be partly filled and only the error is meaningful.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace trelix_sim {

namespace {

// Succeeds only when the whole text is one decimal number from lo to hi: "12x" stops short of the
// end, and "+5" or " 5" is not accepted by from_chars. A number out of range has already been
// written to out, so callers may use out only on success.
bool parseInt(std::string_view text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty() && out >= lo && out <= hi;
}

bool parseFloat(std::string_view text, float& out) {
    // from_chars for floats is locale-free, so "1.5" reads the same everywhere.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", and isfinite keeps those out.
    return ec == std::errc() && p == end && !text.empty() && std::isfinite(out);
}

// Cuts one angle off the front per round: "-10,5.5,20" gives -10, then 5.5, then 20, where no
// comma is left. An empty piece fails, so "5," is refused and success leaves at least one angle,
// which SimRunner::aimOf relies on.
bool parseAims(std::string_view text, std::vector<float>& aims) {
    // Drops the default angle 0, or the angles of an earlier --aim, so the last list replaces the
    // others.
    aims.clear();
    while (true) {
        const std::size_t comma = text.find(',');
        float deg = 0.0f;
        if (!parseFloat(text.substr(0, comma), deg)) return false;
        aims.push_back(deg);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

const char* SimOptions::Usage() {
    // The defaults quoted in this text, such as 500 turns, 61 angles and a frame time of 1/70, are
    // set by the initialisers in SimOptions, so change both together.
    return "usage: trelix-sim --mode normal|infinity|rescue (--stage N | --level L | --map FILE.json [--stars S2,S3])\n"
           "                  [--seed S] [--aim DEG[,DEG...]] [--turns N] [--balls N] [--ball ID] [--variant A|B]\n"
           "                  [--last-chance N] [--dt SECONDS] [--content DIR] [--solve [--angles N] [--resync N]]\n"
           "Plays one game of the real play code without a window and prints one JSON line per turn\n"
           "(turn, score, balls, bricks, frames) and a last line (result, score, turns, stars,\n"
           "ns_per_ball_step: the mean time of one frame's step per ball in flight).\n"
           "  --stage N        Normal stage number, from 1\n"
           "  --level L        rescue level of the day, from 1 (its first variant)\n"
           "  --map FILE.json  a stage map in the data tool's JSON form (normal or rescue)\n"
           "  --stars S2,S3    the scores of two and three stars of a normal --map stage;\n"
           "                   without them the stage reports 0 stars\n"
           "  --aim            each turn's shot in degrees from straight up, positive to the right;\n"
           "                   the last angle repeats (default 0)\n"
           "  --turns N        stop after N turns (default 500)\n"
           "  --balls N        the stage's ball count (with --map the default is 1)\n"
           "  --ball ID        the ball to play with (default BAL001)\n"
           "  --variant A|B    the stage-table variant (default: as a new player record draws it)\n"
           "  --last-chance N  take the first N last-chance offers (default 0)\n"
           "  --dt SECONDS     fixed frame time, at most 0.1 (default 1/70)\n"
           "  --content DIR    built assets (default $TRELIX_ASSETS or <exe dir>/assets)\n"
           "  --solve          a simulated player finds the shots (up to --turns of them): each turn\n"
           "                   it tries --angles angles (default 61) from -85 to 85 degrees, refined\n"
           "                   around the best, and keeps the one that leaves the board best; the\n"
           "                   game is then played with the kept shots as --aim plays them, and a\n"
           "                   last line gives them (aim, near_best_score: the score range over\n"
           "                   shots nearly as good, trials: shots tried)\n"
           "  --resync N       solve: replay the kept shots from the start every N turns (default 1);\n"
           "                   in between, play on from the board the undo restored\n";
}

bool SimOptions::Parse(int argc, char** argv, SimOptions& o, std::string& error) {
    // Mode, SolveAngles and SolveResync have defaults, so their values cannot show whether the
    // option was given. These flags can.
    bool haveMode = false, haveAngles = false, haveResync = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Help ends parsing at once and skips the checks below, so the caller must test Help
            // before it uses the other options.
            o.Help = true;
            return true;
        }
        if (arg == "--solve") {
            o.Solve = true;
            continue;
        }
        // From here on each option takes a value, so an argument in last place is refused before
        // its name is looked at.
        if (i + 1 >= argc) {
            error = arg.starts_with("--") ? "missing value for " + std::string(arg) : "unknown argument " + std::string(arg);
            return false;
        }
        // The value is taken as it stands, even with a leading dash, so "--aim -30" works.
        const std::string_view value = argv[++i];
        long long n = 0;
        if (arg == "--mode") {
            haveMode = true;
            if (value == "normal") o.Mode = Trelix6::GameModeType::Normal;
            else if (value == "infinity") o.Mode = Trelix6::GameModeType::Infinity;
            else if (value == "rescue") o.Mode = Trelix6::GameModeType::Rescue;
            else return error = "bad --mode " + std::string(value), false;
        } else if (arg == "--stage") {
            // The comma operator sets error first and then makes the return value false; the same
            // form is used throughout.
            if (!parseInt(value, 1, 1'000'000, n)) return error = "bad --stage " + std::string(value), false;
            o.Stage = static_cast<int>(n);
        } else if (arg == "--level") {
            if (!parseInt(value, 1, 1'000, n)) return error = "bad --level " + std::string(value), false;
            o.Level = static_cast<int>(n);
        } else if (arg == "--map") {
            o.Map = std::filesystem::path(value);
        } else if (arg == "--stars") {
            const std::size_t comma = value.find(',');
            long long s3 = 0;
            // The order matters: the first parse puts S2 in n, which is then the lower bound for
            // S3. "500,800" passes, while "500,300" fails because 300 is below 500.
            if (comma == std::string_view::npos || !parseInt(value.substr(0, comma), 0, INT32_MAX, n) ||
                !parseInt(value.substr(comma + 1), n, INT32_MAX, s3))
                return error = "bad --stars " + std::string(value) + " (S2,S3 with 0 <= S2 <= S3)", false;
            o.Stars = std::pair<int, int>(static_cast<int>(n), static_cast<int>(s3));
        } else if (arg == "--seed") {
            // long long holds the full unsigned 32-bit range, so the cast below cannot wrap.
            if (!parseInt(value, 0, UINT32_MAX, n)) return error = "bad --seed " + std::string(value), false;
            o.Seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--aim") {
            if (!parseAims(value, o.Aims)) return error = "bad --aim " + std::string(value), false;
        } else if (arg == "--turns") {
            if (!parseInt(value, 1, 1'000'000, n)) return error = "bad --turns " + std::string(value), false;
            o.Turns = static_cast<int>(n);
        } else if (arg == "--balls") {
            if (!parseInt(value, 1, 100'000, n)) return error = "bad --balls " + std::string(value), false;
            o.Balls = static_cast<int>(n);
        } else if (arg == "--ball") {
            o.Ball = std::string(value);
        } else if (arg == "--last-chance") {
            if (!parseInt(value, 0, 1'000'000, n)) return error = "bad --last-chance " + std::string(value), false;
            o.LastChances = static_cast<int>(n);
        } else if (arg == "--dt") {
            // The bound is a float on purpose of the comparison: "0.1" parses to exactly 0.1f and
            // passes, whereas the double 0.1 is slightly smaller and would refuse it.
            if (!parseFloat(value, o.Dt) || o.Dt <= 0.0f || o.Dt > 0.1f)
                return error = "bad --dt " + std::string(value) + " (0 < dt <= 0.1)", false;
        } else if (arg == "--variant") {
            if (value == "A" || value == "a") o.Variant = 0;
            else if (value == "B" || value == "b") o.Variant = 1;
            else return error = "bad --variant " + std::string(value), false;
        } else if (arg == "--angles") {
            if (!parseInt(value, 2, 1'000, n)) return error = "bad --angles " + std::string(value), false;
            o.SolveAngles = static_cast<int>(n);
            haveAngles = true;
        } else if (arg == "--resync") {
            if (!parseInt(value, 1, 1'000'000, n)) return error = "bad --resync " + std::string(value), false;
            o.SolveResync = static_cast<int>(n);
            haveResync = true;
        } else if (arg == "--content") {
            o.Content = std::filesystem::path(value);
        } else {
            error = "unknown argument " + std::string(arg);
            return false;
        }
    }
    if (!haveMode) return error = "--mode is required", false;
    if ((haveAngles || haveResync) && !o.Solve) return error = "--angles and --resync go with --solve", false;
    // Counts how many ways of naming a stage were used: --stage 5 with --map gives 2, which no
    // mode accepts.
    const int sources = (o.Stage ? 1 : 0) + (o.Level ? 1 : 0) + (o.Map ? 1 : 0);
    using Trelix6::GameModeType;
    if (o.Mode == GameModeType::Infinity && sources != 0)
        return error = "--mode infinity takes no --stage, --level or --map", false;
    // With one source that is not a level, what remains is a stage or a map. SimGame::Start
    // depends on this when it reads Stage without testing it.
    if (o.Mode == GameModeType::Normal && (sources != 1 || o.Level))
        return error = "--mode normal needs exactly one of --stage or --map", false;
    // The same holds for Level, which SimGame::Start reads untested when there is no map.
    if (o.Mode == GameModeType::Rescue && (sources != 1 || o.Stage))
        return error = "--mode rescue needs exactly one of --level or --map", false;
    if (o.Stars && (o.Mode != GameModeType::Normal || !o.Map))
        return error = "--stars goes with --mode normal --map", false;
    return true;
}

}  // namespace trelix_sim
