/*
 * Keeps a process-wide list of canvas labels and passes language changes on to them. A label joins
 * in onCreate and leaves through Unlist.
 */
#include "framework/localization/LocalizeTMText.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Net::Orvane::Localization {

std::vector<LocalizeTMText*>& LocalizeTMText::LocalizeTextList() {
    static std::vector<LocalizeTMText*> list;
    return list;
}

void LocalizeTMText::LocalizeChanged() {
    // A refresh may add or remove labels, so the loop walks a copy and checks the live list before
    // it touches each pointer.
    const std::vector<LocalizeTMText*> snapshot = LocalizeTextList();
    for (LocalizeTMText* label : snapshot)
        if (std::ranges::find(LocalizeTextList(), label) != LocalizeTextList().end()) label->OnLanguageChange();
}

engine::Text* LocalizeTMText::TextInst() const {
    // Looked up again as long as the reference is empty.
    if (!_textInst) _textInst = gameObject().getComponent<engine::Text>();
    return _textInst.get();
}

void LocalizeTMText::onCreate() {
    LocalizeTextList().push_back(this);
    _listed = true;
    TextInst();
}

void LocalizeTMText::onDestroy() { Unlist(); }

LocalizeTMText::~LocalizeTMText() { Unlist(); }

void LocalizeTMText::Unlist() {
    // Both onDestroy and the destructor come here; the flag makes the second call do nothing.
    if (!_listed) return;
    std::erase(LocalizeTextList(), this);
    _listed = false;
}

void LocalizeTMText::FollowWritingDirection(SystemLanguage current) {
    const bool rtl = current == SystemLanguage::Arabic || current == SystemLanguage::Persian;
    // Refresh has checked HasWidget before this call, so the widget exists.
    if (TextInst()->rightToLeft() != rtl) TextInst()->setRightToLeft(rtl);
}

}  // namespace Net::Orvane::Localization
