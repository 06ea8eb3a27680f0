/*
 * Does for world-space labels what a separate list does for canvas ones: onCreate enters the
 * label, Unlist removes it, and LocalizeChanged refreshes those listed.
 */
#include "framework/localization/LocalizeTMTextMesh.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Net::Orvane::Localization {

std::vector<LocalizeTMTextMesh*>& LocalizeTMTextMesh::LocalizeTextList() {
    static std::vector<LocalizeTMTextMesh*> list;
    return list;
}

void LocalizeTMTextMesh::LocalizeChanged() {
    // The copy keeps the loop valid if a refresh changes the list; labels unlisted meanwhile are
    // skipped.
    const std::vector<LocalizeTMTextMesh*> snapshot = LocalizeTextList();
    for (LocalizeTMTextMesh* label : snapshot)
        if (std::ranges::find(LocalizeTextList(), label) != LocalizeTextList().end()) label->OnLanguageChange();
}

engine::WorldText* LocalizeTMTextMesh::TextInst() const {
    if (!_textInst) _textInst = gameObject().getComponent<engine::WorldText>();
    return _textInst.get();
}

void LocalizeTMTextMesh::onCreate() {
    LocalizeTextList().push_back(this);
    _listed = true;
    TextInst();
}

void LocalizeTMTextMesh::onDestroy() { Unlist(); }

LocalizeTMTextMesh::~LocalizeTMTextMesh() { Unlist(); }

void LocalizeTMTextMesh::Unlist() {
    // The destructor repeats the call from onDestroy, and also covers a label destroyed without
    // it.
    if (!_listed) return;
    std::erase(LocalizeTextList(), this);
    _listed = false;
}

}  // namespace Net::Orvane::Localization
