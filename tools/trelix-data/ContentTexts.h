#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentKeyScan.h"

// The localisation table as authored in texts/localization.tsv: a header line "key" followed
// by language keywords ("en", "ko", ...), then one key per line with its texts. In a text, "\n"
// is a line break, "\t" a tab and "\\" a backslash. Every language the game offers is written
// for every key; a language without a text gets an empty one, which the labels show in English.
class ContentTexts {
public:
    static constexpr const char* kFile = "texts/localization.tsv";
    static constexpr const char* kRequiredFile = "texts/required-keys.txt";

    // Reads and checks the table; throws ContentError on the first fault.
    static ContentTexts Load(const std::string& contentDir);

    bool Has(const std::string& key) const { return texts_.count(key) != 0; }
    // Fails on a key of texts/required-keys.txt that the table does not hold.
    void CheckRequired(const std::string& contentDir) const;
    // Fails on the first use whose key the table does not hold, naming where it is used.
    void CheckUses(const std::vector<ContentKeyUse>& uses) const;
    // The JSON form of LocalizationDataCollection.
    nlohmann::json CollectionJson() const;

private:
    void ParseHeader(const std::vector<std::string>& cells);
    void ParseRow(const std::vector<std::string>& cells, int line);

    std::vector<int> columnLanguages_;                         // language value per text column
    std::map<std::string, std::map<int, std::string>> texts_;  // key -> language -> text
};
