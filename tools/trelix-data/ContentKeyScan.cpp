/*
 * Finds the text keys that scene files and C++ sources use, each with its place, so that a caller
 * can check them against the text table. Scenes and Sources collect files and pass their contents
 * to SceneText and SourceText, which work on plain strings. Scene text is parsed as JSON and
 * walked for label components, with the raw text searched again for line numbers, which the parsed
 * tree does not keep. Source text goes through a small lexer that yields string literals, and each
 * is judged by the call around it or by its own form.
 */
#include "ContentKeyScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "ContentError.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kLabelTypes[] = {"LocalizeTMText", "LocalizeTMTextMesh"};
const char* const kKeyCalls[] = {"ForceKeyChange", "ForceKeyChangeWithFormat", "ShowNotifyLocKey"};

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier (or number) that ends just before `end`.
std::string WordBefore(const std::string& s, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && (IsIdentChar(s[start - 1]) || s[start - 1] == '.')) --start;
    return s.substr(start, end - start);
}

std::string ReadFile(const fs::path& path, const std::string& display) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(display, "cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files under dir with one of the extensions, sorted so the first fault is always the same one.
std::vector<fs::path> FilesUnder(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    // A missing folder gives an empty list, so a scene folder may be absent; Sources tests its
    // folder beforehand instead.
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; })) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// ---- Scenes ----

// The line of the first `"key": "<key>"` in the file's text; 0 when not found.
int KeyLine(const std::string& text, const std::string& key) {
    // Searching for the quoted value alone can hit other members, so each hit is followed
    // backwards over spaces, a colon and more spaces to the member name, which must be "key". A
    // value written with JSON escapes is not matched and yields 0; the caller then names just the
    // file.
    const std::string quoted = "\"" + key + "\"";
    for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        std::size_t i = at;
        while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
        if (i == 0 || text[i - 1] != ':') continue;
        --i;
        while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
        if (i >= 5 && text.compare(i - 5, 5, "\"key\"") == 0)
            return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    return 0;
}

class SceneWalk {
public:
    SceneWalk(const std::string& text, const std::string& file) : text_(text), file_(file) {}

    // Visits the tree depth first. An object joins the path if it has a text name and also
    // components or children, so a mere named value does not. The push comes before Label, so a
    // fault names the object itself, and the pop after its members keeps the path right for its
    // siblings.
    void Walk(const json& j) {
        if (j.is_array()) {
            for (const auto& e : j) Walk(e);
            return;
        }
        if (!j.is_object()) return;
        const auto name = j.find("name");
        const bool object = name != j.end() && name->is_string() && (j.contains("components") || j.contains("children"));
        if (object) path_.push_back(name->get<std::string>());
        if (const auto type = j.find("type"); type != j.end() && type->is_string()) Label(j, type->get<std::string>());
        for (const auto& [member, value] : j.items()) Walk(value);
        if (object) path_.pop_back();
    }

    std::vector<ContentKeyUse> uses;

private:
    void Label(const json& j, const std::string& type) {
        if (std::none_of(std::begin(kLabelTypes), std::end(kLabelTypes), [&](const char* t) { return type == t; })) return;
        const auto key = j.find("key");
        // A label with no key or an empty one uses no table text and is passed over; a key of
        // another type is a fault.
        if (key == j.end()) return;
        if (!key->is_string()) throw ContentError(file_, Where() + ": the \"key\" of " + type + " must be a text");
        const std::string k = key->get<std::string>();
        if (k.empty()) return;
        const int line = KeyLine(text_, k);
        const std::string at = line > 0 ? file_ + ":" + std::to_string(line) : file_;
        // The place reads like "Main.json:12: Canvas/Title", or without the number when KeyLine
        // finds nothing.
        uses.push_back({at + ": " + Where(), type + " key", k});
    }

    std::string Where() const {
        std::string out;
        for (const auto& n : path_) out += (out.empty() ? "" : "/") + n;
        return out.empty() ? "(top)" : out;
    }

    // References, so the text and the file name must outlive the walk.
    const std::string& text_;
    const std::string& file_;
    std::vector<std::string> path_;  // names of the enclosing objects
};

// ---- Code ----

struct Literal {
    std::size_t quote;  // offset of the opening quote
    int line;
    std::string text;   // as written, escapes left alone
};

// A "'" inside a number is a digit separator (1'000), not a character literal.
bool InNumber(const std::string& s, std::size_t quote) {
    // In 1'000 the word before the quote is "1", which starts with a digit; in u'x' it is "u", so
    // that quote opens a character literal.
    const std::string word = WordBefore(s, quote);
    return !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
}

bool IsRawPrefix(const std::string& s, std::size_t quote) {
    // The whole word is compared, so a longer identifier that merely ends in R does not count as a
    // raw prefix.
    const std::string word = WordBefore(s, quote);
    return word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
}

// The string literals of a code file, outside comments, with the line each starts on.
class LiteralLexer {
public:
    explicit LiteralLexer(const std::string& s) : s_(s) {}

    // Good for one call, as the result is moved out. Comments are tested before quotes so that
    // quotes inside them are ignored, and raw strings before plain ones because a backslash or
    // quote does not end or escape anything there.
    std::vector<Literal> Run() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '/' && Next() == '/') LineComment();
            else if (c == '/' && Next() == '*') BlockComment();
            else if (c == '"' && IsRawPrefix(s_, i_)) RawString();
            else if (c == '"') Quoted('"', true);
            else if (c == '\'' && !InNumber(s_, i_)) Quoted('\'', false);
            else Advance();
        }
        return std::move(out_);
    }

private:
    char Next() const { return i_ + 1 < s_.size() ? s_[i_ + 1] : '\0'; }
    void Advance() {
        if (s_[i_] == '\n') ++line_;
        ++i_;
    }
    void LineComment() {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
    }
    void BlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && Next() == '/')) Advance();
        i_ = std::min(s_.size(), i_ + 2);
    }
    // Character literals are consumed but not kept; otherwise '"' would look like the start of a
    // string.
    void Quoted(char quote, bool keep) {
        const std::size_t start = i_;
        const int line = line_;
        ++i_;
        // An unescaped line end stops the scan, so an unclosed quote spoils no more than its own
        // line.
        while (i_ < s_.size() && s_[i_] != quote && s_[i_] != '\n') {
            // Stepping over the backslash and the next character keeps \" from ending the literal,
            // and Advance still counts a line when a backslash continues it.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) Advance();
            Advance();
        }
        if (keep) out_.push_back({start, line, s_.substr(start + 1, i_ - start - 1)});
        if (i_ < s_.size() && s_[i_] == quote) ++i_;
    }
    void RawString() {
        const std::size_t start = i_;
        const int line = line_;
        const auto open = s_.find('(', i_);
        if (open == std::string::npos) {
            i_ = s_.size();
            return;
        }
        // The closing mark repeats the delimiter: for R"x(a)x" it is )x" and the kept text is a.
        // Without a closing mark the literal runs to the end of the file.
        const std::string end = ")" + s_.substr(i_ + 1, open - i_ - 1) + "\"";
        auto close = s_.find(end, open);
        if (close == std::string::npos) close = s_.size();
        out_.push_back({start, line, s_.substr(open + 1, close - open - 1)});
        while (i_ < std::min(close + end.size(), s_.size())) Advance();
    }

    const std::string& s_;
    std::size_t i_ = 0;
    int line_ = 1;
    std::vector<Literal> out_;
};

// The function whose first argument the literal at `quote` is: `Name ( "..."`; empty otherwise.
std::string CalleeOf(const std::string& s, std::size_t quote) {
    // Walks backwards over spaces, one "(" and more spaces to the name. obj->ForceKeyChange("A_1")
    // gives ForceKeyChange; a second argument follows a comma and gives an empty name.
    std::size_t i = quote;
    while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
    if (i == 0 || s[i - 1] != '(') return {};
    --i;
    while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
    std::size_t start = i;
    while (start > 0 && IsIdentChar(s[start - 1])) --start;
    return s.substr(start, i - start);
}

}  // namespace

// Accepts capitals and digits, starting with a capital, then one underscore and a number: "UI_12"
// passes. "UI_MAIN_12" fails because the part before the last underscore may hold no other, and
// "UI_" fails for want of digits.
bool ContentKeyScan::IsNumberedKey(const std::string& text) {
    const auto bar = text.rfind('_');
    if (bar == std::string::npos || bar == 0 || bar + 1 == text.size()) return false;
    if (!std::isupper(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 0; i < bar; ++i)
        if (!std::isupper(static_cast<unsigned char>(text[i])) && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    for (std::size_t i = bar + 1; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

std::vector<ContentKeyUse> ContentKeyScan::SceneText(const std::string& text, const std::string& file) {
    json scene;
    try {
        scene = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ContentError(file, std::string("malformed JSON: ") + e.what());
    }
    SceneWalk walk(text, file);
    walk.Walk(scene);
    return std::move(walk.uses);
}

std::vector<ContentKeyUse> ContentKeyScan::SourceText(const std::string& text, const std::string& file) {
    std::vector<ContentKeyUse> uses;
    // Run returns its list by value, so it outlives the temporary lexer for the length of the
    // loop.
    for (const Literal& literal : LiteralLexer(text).Run()) {
        const std::string callee = CalleeOf(text, literal.quote);
        const std::string where = file + ":" + std::to_string(literal.line);
        // In a key call any literal counts as a key, whatever its form, so a misspelt one is still
        // reported. Elsewhere the numbered form is required, or every ordinary string would be
        // taken for a key.
        if (std::any_of(std::begin(kKeyCalls), std::end(kKeyCalls), [&](const char* c) { return callee == c; }))
            uses.push_back({where, callee + " key", literal.text});
        else if (IsNumberedKey(literal.text))
            uses.push_back({where, "text key literal", literal.text});
    }
    return uses;
}

std::vector<ContentKeyUse> ContentKeyScan::Scenes(const std::string& contentDir) {
    std::vector<ContentKeyUse> uses;
    for (const char* folder : kSceneFolders) {
        const fs::path root = fs::path(contentDir) / folder;
        for (const auto& file : FilesUnder(root, {".json"})) {
            // Shown relative to the content folder with forward slashes, so messages read the same
            // on each platform.
            const std::string display = (fs::path(folder) / file.lexically_relative(root)).generic_string();
            auto found = SceneText(ReadFile(file, display), display);
            uses.insert(uses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
    }
    return uses;
}

std::vector<ContentKeyUse> ContentKeyScan::Sources(const std::string& sourceDir) {
    // Without this a mistyped folder would yield no files and pass as having no keys to check.
    if (!fs::is_directory(sourceDir)) throw ContentError(sourceDir, "is not a source folder");
    std::vector<ContentKeyUse> uses;
    for (const auto& file : FilesUnder(sourceDir, {".cpp", ".h"})) {
        const std::string display = file.generic_string();
        auto found = SourceText(ReadFile(file, display), display);
        uses.insert(uses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return uses;
}
