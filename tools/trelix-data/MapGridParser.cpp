/*
 * Parses the text form of a stage map into a MapGrid. Run strips comments and blank lines, and
 * HandleLine passes each remaining line to the current section: header and legend lines take
 * effect at once, while grid lines are only collected. Finish resolves them after the last line,
 * because rows are numbered from the bottom and the total must be known first. A Parser holds the
 * state of one text, so each parse creates its own. The first fault throws ContentError.
 */
#include "MapGridParser.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ContentError.h"

namespace {

struct LegendEntry {
    std::string dataId;
    int healthPoint = 0;
    std::string colorId;
};

// Applied to each line before anything else looks at it, so "#" cannot be part of a token, an ID
// or a header value.
std::string StripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// The whole text must be a number that fits an int: "5x", "+5" and an empty string fail, "-5"
// passes.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "key: value" header lines before the legend.
bool SplitHeader(const std::string& line, std::string& key, std::string& value) {
    // Splits at the first colon, so a value may contain more of them.
    const auto colon = line.find(':');
    if (colon == std::string::npos) return false;
    auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(" \t\r");
        const auto e = s.find_last_not_of(" \t\r");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return true;
}

class Parser {
public:
    // The stage ID given here is the default; a "stage:" header line replaces it.
    Parser(std::string file, std::string stageId) : file_(std::move(file)) { grid_.stageId = std::move(stageId); }

    MapGrid Run(const std::string& text, int minRows) {
        grid_.file = file_;
        std::istringstream in(text);
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            ++lineNo;
            const std::string line = StripComment(raw);
            if (Tokens(line).empty()) continue;
            HandleLine(line, lineNo);
        }
        // Also reached when "grid:" is present but no line follows it.
        if (gridLines_.empty()) throw ContentError(file_, "no grid: section");
        return Finish(minRows);
    }

private:
    enum class Section { Header, Legend, Grid };

    void HandleLine(const std::string& line, int lineNo) {
        const auto tokens = Tokens(line);
        // A section marker counts only when it stands alone on its line. "legend: a" among the
        // headers is read as a key and a value, and fails as an unknown header.
        if (tokens.size() == 1 && tokens[0] == "legend:") { section_ = Section::Legend; return; }
        if (tokens.size() == 1 && tokens[0] == "grid:") { section_ = Section::Grid; return; }
        switch (section_) {
            case Section::Header: Header(line, lineNo); break;
            case Section::Legend: Legend(tokens, lineNo); break;
            case Section::Grid: gridLines_.push_back({tokens, lineNo}); break;
        }
    }

    void Header(const std::string& line, int lineNo) {
        std::string key, value;
        if (!SplitHeader(line, key, value)) throw ContentError(file_, lineNo, "expected \"key: value\", \"legend:\" or \"grid:\"");
        if (key == "rows") {
            // Values below 1 are refused, which leaves 0 free to mean "no rows line" in Finish.
            if (!ParseInt(value, declaredRows_) || declaredRows_ < 1)
                throw ContentError(file_, lineNo, "rows must be a positive number");
        } else if (key == "stage") {
            if (value.empty()) throw ContentError(file_, lineNo, "empty stage id");
            grid_.stageId = value;
        } else {
            throw ContentError(file_, lineNo, "unknown header \"" + key + "\"");
        }
    }

    void Legend(const std::vector<std::string>& t, int lineNo) {
        if (t.size() < 3 || t.size() > 4)
            throw ContentError(file_, lineNo, "legend line must be: token DataID hit-points [colour]");
        // Cell tests for these two tokens before it looks in the legend, so an entry under either
        // name could never be reached.
        if (t[0] == "." || t[0] == "+") throw ContentError(file_, lineNo, "token \"" + t[0] + "\" is reserved");
        LegendEntry e;
        e.dataId = t[1];
        // Only the number format is checked; zero and negative hit points pass through.
        if (!ParseInt(t[2], e.healthPoint)) throw ContentError(file_, lineNo, "hit points \"" + t[2] + "\" are not a number");
        e.colorId = t.size() == 4 ? t[3] : "BKC001";
        if (!legend_.emplace(t[0], e).second) throw ContentError(file_, lineNo, "token \"" + t[0] + "\" defined twice");
    }

    MapGrid Finish(int minRows) {
        const int lines = static_cast<int>(gridLines_.size());
        // A declared count is used as it stands, even below minRows. Without one, 8 grid lines and
        // minRows 13 give 13 rows, and 15 lines give 15.
        grid_.rows = declaredRows_ > 0 ? declaredRows_ : std::max(lines, minRows);
        for (int i = 0; i < lines; ++i) {
            const auto& [tokens, lineNo] = gridLines_[i];
            // The top row is written first but row 0 is the bottom one. With 8 lines the first
            // becomes row 7 and the last row 0, so a short grid sits at the bottom of the board
            // with the spare rows above it.
            const int row = lines - 1 - i;
            // The exact count lets the loop below index the tokens by column.
            if (static_cast<int>(tokens.size()) != MapGrid::kColumns)
                throw ContentError(file_, lineNo, "row " + std::to_string(row) + " has " + std::to_string(tokens.size()) +
                                                      " cells, expected 11: a cell outside the board");
            for (int column = 0; column < MapGrid::kColumns; ++column) Cell(tokens[column], column, row, lineNo);
        }
        return grid_;
    }

    void Cell(const std::string& token, int column, int row, int lineNo) {
        // Empty cells return before the row check, so a grid may have more lines than declared
        // rows as long as the surplus lines at the top hold only ".". With "rows: 10" and 12
        // lines, a brick in the first two lines is an error.
        if (token == ".") return;
        if (row >= grid_.rows)
            throw ContentError(file_, lineNo, CellName(column, row) + ": outside the board of " + std::to_string(grid_.rows) + " rows");
        // Covered cells are only recorded, with their line for later messages; whether a big brick
        // really reaches them is not checked here.
        if (token == "+") { grid_.covered.push_back({column, row, lineNo}); return; }
        const auto it = legend_.find(token);
        if (it == legend_.end()) throw ContentError(file_, lineNo, CellName(column, row) + ": token \"" + token + "\" is not in the legend");
        grid_.cells.push_back({column, row, it->second.dataId, it->second.healthPoint, it->second.colorId, lineNo});
    }

    static std::string CellName(int column, int row) {
        return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
    }

    std::string file_;
    MapGrid grid_;
    Section section_ = Section::Header;
    int declaredRows_ = 0;
    std::map<std::string, LegendEntry> legend_;
    std::vector<std::pair<std::vector<std::string>, int>> gridLines_;
};

}  // namespace

MapGrid MapGridParser::ParseFile(const std::string& path, const std::string& displayName, int minRows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(displayName, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The default stage ID is the file name without its last extension: "stage0001.txt" gives
    // "stage0001".
    return ParseText(text.str(), displayName, std::filesystem::path(path).stem().string(), minRows);
}

MapGrid MapGridParser::ParseText(const std::string& text, const std::string& displayName,
                                 const std::string& defaultStageId, int minRows) {
    return Parser(displayName, defaultStageId).Run(text, minRows);
}
