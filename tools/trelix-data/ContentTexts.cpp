/*
 * Loads the tab-separated text table into a checked map of key, language and text, and writes that
 * map out as JSON. Load skips blank and "#" lines and takes the first line left as the header,
 * which fixes the language of each column. ParseRow relies on that, so no row can be read before
 * the header. English is the reference: it must be the first text column and filled in for each
 * key, and the other languages' placeholders are compared with it. The key checks and the JSON
 * output run on the loaded table without changing it.
 */
#include "ContentTexts.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ContentError.h"

namespace {

// The 17 languages the game offers: keyword and stored language value. German texts are
// stored under 9, the value the game looks German up by.
const std::vector<std::pair<std::string, int>> kLanguages = {
    {"en", 10}, {"ja", 22}, {"ko", 23}, {"zhs", 40}, {"zht", 41}, {"fr", 14}, {"pt", 28}, {"de", 9}, {"es", 34},
    {"ru", 30}, {"it", 21}, {"th", 36}, {"id", 20}, {"vi", 39}, {"ar", 1}, {"fa", 42}, {"hi-IN", 43}};
// Must equal the value of "en" in kLanguages, because ParseHeader compares a value looked up there
// with this constant.
constexpr int kEnglish = 10;

// Empty cells are kept, so a row can leave out a language in the middle: "k", tab, tab, "x" gives
// three cells, the second one empty. The result holds at least one cell even for an empty line,
// which lets ParseRow read cells[0] unchecked.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    // The file is opened in binary mode, so a CRLF line still carries its "\r" here. Left in
    // place, it would become part of the last text, or make the last language keyword of the
    // header unknown.
    if (!cells.empty() && !cells.back().empty() && cells.back().back() == '\r') cells.back().pop_back();
    return cells;
}

// Runs on single cells after the split, so an escaped tab becomes a real tab in the text without
// starting a new column.
std::string Unescape(const std::string& s, int line) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') { out += s[i]; continue; }
        if (++i == s.size()) throw ContentError(ContentTexts::kFile, line, "text ends in a lone backslash");
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: throw ContentError(ContentTexts::kFile, line, std::string("unknown escape \\") + s[i]);
        }
    }
    return out;
}

// The placeholder numbers of a "{0}"-style format ("{{" and "}}" are literal braces).
std::set<int> Placeholders(const std::string& text, const std::string& key, int line) {
    std::set<int> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled brace is stepped over as a pair. "{{0}}" therefore yields no number, while
        // "{{{0}}}" yields 0: one pair, the placeholder, one pair.
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{') { ++i; continue; }
        if (text[i] == '}' && i + 1 < text.size() && text[i + 1] == '}') { ++i; continue; }
        if (text[i] == '}') throw ContentError(ContentTexts::kFile, line, key + ": unmatched \"}\"");
        if (text[i] != '{') continue;
        const auto close = text.find('}', i);
        if (close == std::string::npos) throw ContentError(ContentTexts::kFile, line, key + ": unclosed \"{\"");
        const std::string inner = text.substr(i + 1, close - i - 1);
        // Alignment and format parts are cut off before the digits are checked: "{0:N2}" and
        // "{0,5}" both count as 0.
        const std::string index = inner.substr(0, inner.find_first_of(",:"));
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
            throw ContentError(ContentTexts::kFile, line, key + ": bad placeholder \"{" + inner + "}\"");
        // Being a set, the result ignores order and repetition, so a translation may say "{1} of
        // {0}" where English says "{0}: {1}".
        out.insert(std::stoi(index));
        i = close;
    }
    return out;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

ContentTexts ContentTexts::Load(const std::string& contentDir) {
    std::ifstream in(std::filesystem::path(contentDir) / kFile, std::ios::binary);
    if (!in) throw ContentError(kFile, "is missing");
    ContentTexts t;
    std::string line;
    int lineNo = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // IsBlank is true for an empty line, so line[0] is read only when there is a first
        // character. Skipped lines still count in lineNo, which keeps error messages in step with
        // the file.
        if (IsBlank(line) || line[0] == '#') continue;
        const auto cells = SplitTabs(line);
        if (!header) { t.ParseHeader(cells); header = true; continue; }
        t.ParseRow(cells, lineNo);
    }
    if (!header) throw ContentError(kFile, "has no header line");
    return t;
}

void ContentTexts::ParseHeader(const std::vector<std::string>& cells) {
    if (cells.empty() || cells[0] != "key") throw ContentError(kFile, "the header must start with \"key\"");
    std::set<int> seen;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        // -1 marks a keyword that was not found; the values in kLanguages are all positive.
        int value = -1;
        for (const auto& [keyword, v] : kLanguages)
            if (keyword == cells[i]) value = v;
        if (value < 0) throw ContentError(kFile, "unknown language \"" + cells[i] + "\" in the header");
        // With a language listed twice, the later column would silently overwrite the earlier one
        // in each row.
        if (!seen.insert(value).second) throw ContentError(kFile, "language \"" + cells[i] + "\" twice in the header");
        // Column 0 is the key, so the language of cell i is stored at index i - 1.
        columnLanguages_.push_back(value);
    }
    if (columnLanguages_.empty() || columnLanguages_[0] != kEnglish)
        throw ContentError(kFile, "the first text column must be \"en\"");
}

void ContentTexts::ParseRow(const std::vector<std::string>& cells, int line) {
    const std::string& key = cells[0];
    if (key.empty() || key.find(' ') != std::string::npos) throw ContentError(kFile, line, "bad key \"" + key + "\"");
    // Keeps the index into columnLanguages_ below in range. A row with fewer cells is accepted;
    // its missing languages simply get no entry.
    if (cells.size() > columnLanguages_.size() + 1) throw ContentError(kFile, line, key + ": more texts than languages");
    if (texts_.count(key)) throw ContentError(kFile, line, "duplicate key \"" + key + "\"");
    auto& texts = texts_[key];
    for (std::size_t i = 1; i < cells.size(); ++i) texts[columnLanguages_[i - 1]] = Unescape(cells[i], line);
    // A row that holds only a key has no English entry at all, and is treated like one whose
    // English text is empty.
    const std::string english = texts.count(kEnglish) ? texts[kEnglish] : std::string();
    if (english.empty()) throw ContentError(kFile, line, key + ": the English text is empty (it is every language's fallback)");
    const auto expected = Placeholders(english, key, line);
    for (const auto& [language, text] : texts) {
        // An empty translation is exempt, since English is shown in its place. Any other text must
        // use exactly the English set of numbers, neither fewer nor more.
        if (!text.empty() && Placeholders(text, key, line) != expected)
            throw ContentError(kFile, line, key + ": the placeholders of language " + std::to_string(language) + " differ from English");
    }
}

void ContentTexts::CheckRequired(const std::string& contentDir) const {
    std::ifstream in(std::filesystem::path(contentDir) / kRequiredFile, std::ios::binary);
    if (!in) throw ContentError(kRequiredFile, "is missing");
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const auto hash = line.find('#');
        // Only the first word before a "#" is taken as the key; further words on the line are
        // ignored.
        std::istringstream words(hash == std::string::npos ? line : line.substr(0, hash));
        std::string key;
        if (!(words >> key)) continue;
        if (!Has(key)) throw ContentError(kRequiredFile, lineNo, "key \"" + key + "\" is missing from " + kFile);
    }
}

void ContentTexts::CheckUses(const std::vector<ContentKeyUse>& uses) const {
    for (const auto& use : uses)
        if (!Has(use.key)) throw ContentError(use.where, use.how + " \"" + use.key + "\" is missing from " + kFile);
}

nlohmann::json ContentTexts::CollectionJson() const {
    nlohmann::json dict = nlohmann::json::object();
    for (const auto& [key, texts] : texts_) {
        nlohmann::json byLanguage = nlohmann::json::object();
        // Walks the full language list, not the stored texts, so the languages without a column or
        // cell are written too. A key with English alone gets 17 entries, 16 of them empty.
        for (const auto& [keyword, value] : kLanguages) {
            const auto it = texts.find(value);
            byLanguage[std::to_string(value)] = it == texts.end() ? std::string() : it->second;
        }
        dict[key] = {{"Key", key}, {"Text", byLanguage}};
    }
    return {{"LocalizationDataDict", dict}};
}
