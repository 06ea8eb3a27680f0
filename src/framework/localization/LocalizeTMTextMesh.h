#pragma once

#include <vector>

#include "engine/render/WorldText.h"
#include "framework/localization/LocalizeLabel.h"

namespace Net::Orvane::Localization {

// A localised label on a world-space text widget (no writing-direction switch).
class LocalizeTMTextMesh : public LocalizeLabel {
public:
    // Every live world-space label, in creation order.
    static std::vector<LocalizeTMTextMesh*>& LocalizeTextList();
    // Refreshes every shown world-space label, in list order.
    static void LocalizeChanged();

    engine::WorldText* TextInst() const;

    void onCreate() override;
    void onDestroy() override;
    ~LocalizeTMTextMesh() override;

protected:
    bool HasWidget() const override { return TextInst() != nullptr; }
    const std::string& WidgetText() const override { return TextInst()->text(); }
    void SetWidgetText(std::string text) override { TextInst()->setText(std::move(text)); }
    const std::string& WidgetFont() const override { return TextInst()->fontId(); }
    void SetWidgetFont(std::string fontId) override { TextInst()->setFontId(std::move(fontId)); }
    void SetWidgetMaterial(std::string materialId) override { TextInst()->setMaterialId(std::move(materialId)); }

private:
    void Unlist();
    mutable engine::WeakRef<engine::WorldText> _textInst;
    bool _listed = false;
};

}  // namespace Net::Orvane::Localization
