#pragma once

#include <vector>

#include "engine/ui/Text.h"
#include "framework/localization/LocalizeLabel.h"

namespace Net::Orvane::Localization {

// A localised label on a canvas text widget; it also switches the widget to right-to-left
// text while the current language is Arabic or Persian.
class LocalizeTMText : public LocalizeLabel {
public:
    // Every live canvas label, in creation order.
    static std::vector<LocalizeTMText*>& LocalizeTextList();
    // Refreshes every shown canvas label, in list order.
    static void LocalizeChanged();

    engine::Text* TextInst() const;

    void onCreate() override;
    void onDestroy() override;
    ~LocalizeTMText() override;

protected:
    bool HasWidget() const override { return TextInst() != nullptr; }
    const std::string& WidgetText() const override { return TextInst()->text(); }
    void SetWidgetText(std::string text) override { TextInst()->setText(std::move(text)); }
    const std::string& WidgetFont() const override { return TextInst()->fontId(); }
    void SetWidgetFont(std::string fontId) override { TextInst()->setFontId(std::move(fontId)); }
    void SetWidgetMaterial(std::string materialId) override { TextInst()->setMaterialId(std::move(materialId)); }
    void FollowWritingDirection(SystemLanguage current) override;

private:
    void Unlist();
    mutable engine::WeakRef<engine::Text> _textInst;
    bool _listed = false;
};

}  // namespace Net::Orvane::Localization
