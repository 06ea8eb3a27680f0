#pragma once

#include <string>
#include <vector>

// One place that shows a text key: where it is, how it names the key, and the key.
struct ContentKeyUse {
    std::string where;  // "scenes/Main.json:130: MainCanvas/Caption" or "<src>/screens/x.cpp:59"
    std::string how;    // "LocalizeTMText key", "ForceKeyChange key", "text key literal"
    std::string key;
};

// Finds the text keys that scenes and code show, so the build can check them against the table.
//
// Scenes and templates (scenes/**/*.json, templates/**/*.json): the "key" of every
// "LocalizeTMText" and "LocalizeTMTextMesh" component; an empty key is one the code sets later.
//
// Code (**/*.cpp, **/*.h), comments left out, two rules over the string literals:
//   - the first argument of ForceKeyChange, ForceKeyChangeWithFormat and ShowNotifyLocKey when
//     it is a literal, whatever it looks like;
//   - any literal of the numbered key form, an upper-case word, "_" and digits ("PLAY_10"), so
//     keys kept in arrays, tables or passed through helpers are found too.
// Keys built at run time ("LANG_" + number) cannot be seen; list those in required-keys.txt.
class ContentKeyScan {
public:
    static constexpr const char* kSceneFolders[] = {"scenes", "templates"};

    // Every key use of the scene and template files of contentDir; throws ContentError on a
    // malformed file or a label whose key is not a text.
    static std::vector<ContentKeyUse> Scenes(const std::string& contentDir);
    // Every key use of the code under sourceDir; throws ContentError when it is not a folder.
    static std::vector<ContentKeyUse> Sources(const std::string& sourceDir);

    // One scene file's uses; `file` is the name its uses are reported under.
    static std::vector<ContentKeyUse> SceneText(const std::string& text, const std::string& file);
    // One code file's uses; `file` is the name its uses are reported under.
    static std::vector<ContentKeyUse> SourceText(const std::string& text, const std::string& file);

    // Whether a literal has the numbered key form.
    static bool IsNumberedKey(const std::string& text);
};
