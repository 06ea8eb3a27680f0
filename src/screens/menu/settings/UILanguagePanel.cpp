/*
 * Fills a grid with one button per entry of the language keyword table and switches the player's
 * language on a click. Each Open goes through the whole table: ShowButton reuses the grid child at
 * the same index or instantiates one, then sets its name, label and click handler again.
 * Afterwards the grid is enabled for a single layout pass by two delayed calls, one nested in the
 * other.
 */
#include "screens/menu/settings/UILanguagePanel.h"

#include <cstdio>

#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "framework/localization/LocalizationKeywordMapper.h"
#include "framework/localization/LocalizeTMText.h"
#include "screens/menu/PopupParts.h"

namespace Trelix6 {

namespace {

using engine::Log;
using Net::Orvane::Localization::LocalizeTMText;

std::string IndexedName(std::size_t index) {
    return std::string(UILanguagePanel::kButtonName) + "[" + std::to_string(index) + "]";
}

}  // namespace

std::string UILanguagePanel::LanguageNameKey(std::size_t index) {
    char key[16];
    // Keys count from 1 and are padded to two digits: index 0 gives "LANG_01" and index 9 gives
    // "LANG_10".
    std::snprintf(key, sizeof key, "LANG_%02zu", index + 1);
    return key;
}

void UILanguagePanel::OnCreate() {
    UIPopupPanel::OnCreate();
    engine::GameObject& root = gameObject();
    CloseBtn = PopupParts::Find<engine::Button>(root, "Card/CloseBtn");
    TheGridLayoutGroup = PopupParts::Find<engine::GridLayoutGroup>(root, "Card/TheGridLayoutGroup");
    const engine::WeakRef<UILanguagePanel> self(this);
    PopupParts::OnClick(CloseBtn, [self] {
        if (UILanguagePanel* p = self.get()) p->Close();
    });
}

void UILanguagePanel::Open() {
    UIPopupPanel::Open();
    const std::size_t count = LocalizationKeywordMapper::LanguageByKeyword().size();
    // Ascending order matters: a new button is added as the last child, so it lands at index i
    // only if the children before it already exist.
    for (std::size_t i = 0; i < count; ++i) ShowButton(i);
    // The grid lays the buttons out once, in the next frame, and then stays fixed.
    engine::WeakRef<engine::GridLayoutGroup> grid = TheGridLayoutGroup;
    engine::Engine::get().delayCall(
        0.0f,
        [grid] {
            engine::GridLayoutGroup* g = grid.get();
            if (!g) return;
            g->setEnabled(true);
            // Switching the grid off is a second delayed call, made from inside the first, so that
            // the grid stays enabled in between for its layout. Both calls hold the grid weakly
            // and do nothing if it is gone.
            engine::Engine::get().delayCall(0.0f, [grid] {
                if (engine::GridLayoutGroup* later = grid.get()) later->setEnabled(false);
            });
        },
        life());
}

// The child index doubles as the table index, so the grid must hold nothing but language buttons,
// in table order.
void UILanguagePanel::ShowButton(std::size_t index) {
    engine::GridLayoutGroup* grid = TheGridLayoutGroup.get();
    if (!grid) return;
    engine::GameObject& parent = grid->gameObject();
    const auto& children = parent.children();
    engine::GameObject* button = index < children.size() ? children[index].get() : nullptr;
    if (!button) {
        button = context_.Instantiate ? context_.Instantiate(ButtonTemplate, parent) : nullptr;
        if (!button) {
            Log::error("UILanguagePanel: no language button template " + ButtonTemplate);
            return;
        }
    }
    button->setName(IndexedName(index));
    const auto language = LocalizationKeywordMapper::LanguageByKeyword()[index].second;
    if (engine::GameObject* labelObject = button->find(kLabelPath))
        if (auto* label = labelObject->getComponent<LocalizeTMText>()) {
            // The label is tied to its own entry's language, so it does not follow the language
            // the game is set to. The three fields are set before Refresh, which has to see them
            // together.
            label->IsForceLanguage = true;
            label->ForceLanguage = language;
            label->Key = LanguageNameKey(index);
            label->Refresh();
        }
    if (auto* b = button->getComponent<engine::Button>()) {
        // Buttons are kept between openings, so the old listener goes first; otherwise each Open
        // would add another and one click would set the language several times.
        b->onClick().removeAllListeners();
        // The language is captured by value, so the handler needs neither the panel nor the table
        // index when it runs.
        b->onClick().addListener([language] {
            if (UserData::HasInstance()) UserData::Instance().SetLastLanguage(language);
        });
    }
    button->setActive(true);
}

}  // namespace Trelix6
