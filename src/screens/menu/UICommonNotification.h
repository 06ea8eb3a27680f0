#pragma once

#include <deque>
#include <string>

#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/base/Color.h"
#include "framework/halcyx/UIPanel.h"
#include "screens/menu/NotificationType.h"

namespace engine {
class GameObject;
class Image;

class RectTransform;
class Text;
}  // namespace engine

namespace Trelix6 {

// One pooled toast: it slides to its slot (older toasts move up one slot per newer one),
// stays for its period of real time once its open animation has played, plays its close
// and goes back to its pool. Toasts close in the order they opened.
class UICommonNotification : public Net::Orvane::Halcyx::UIPanel {
public:
    static constexpr const char* kTypeName = "UICommonNotification";
    static constexpr float kGlideRate = 1.9f;

    // The toasts now shown, oldest first.
    static std::deque<engine::WeakRef<UICommonNotification>>& AllNotify();
    static void ResetAllNotify() { AllNotify().clear(); }

    engine::WeakRef<engine::RectTransform> RTTrans;
    engine::WeakRef<engine::RectTransform> RegionTrans;  // its height is one slot
    engine::WeakRef<engine::Image> Image;
    engine::WeakRef<engine::Text> Text;

    void Open(const std::string& locKey, engine::Color contentsColor, float showPeriod, NotificationType pType,
              float scale, float holdOffsetY);
    bool Close() override;
    void SetPool(engine::ObjectPool* pool) { pool_ = pool; }

    float TargetOffsetY() const { return targetOffsetY_; }
    void SetTargetOffsetY(float y) { targetOffsetY_ = y; }
    NotificationType CurrentType() const { return currentType_; }
    float SlotHeight() const;

    void OnCreate() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    engine::Routine etorTiming(float showPeriod, int generation);

    NotificationType currentType_ = NotificationType::LOCTEXT;
    float targetOffsetY_ = 0.0f;
    float targetHoldOffsetY_ = 0.0f;
    bool closed_ = true;
    int generation_ = 0;
    engine::WeakRef<engine::ObjectPool> pool_;
};

}  // namespace Trelix6
