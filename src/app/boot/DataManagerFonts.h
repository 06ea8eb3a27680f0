#pragma once

namespace Trelix6 {

class DataManager;

// The data manager's per-language font loading: fills LanguageFontMaterialsDict (one entry
// per language, created afresh) and TMFontLanguagesDict (each font under the language whose
// font load completed first) as the loads complete.
class DataManagerFonts {
public:
    // Returns the number of requests started (seven per language).
    static int InitFonts(DataManager& manager);
};

}  // namespace Trelix6
