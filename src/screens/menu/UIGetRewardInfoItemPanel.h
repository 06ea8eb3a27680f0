#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/base/Vector3.h"
#include "framework/halcyx/UIPanel.h"

namespace engine {
class Animator;
class GameObject;

class RectTransform;
class Text;
}  // namespace engine

namespace Trelix6 {

// The pooled "+N" gain label over the gold counter: it plays its rise animation, then
// closes and, once its close has played, goes back to its pool.
class UIGetRewardInfoItemPanel : public Net::Orvane::Halcyx::UIPanel {
public:
    static constexpr const char* kTypeName = "UIGetRewardInfoItemPanel";
    static constexpr const char* kOpenState = "Base Layer.GetRewardInfoItemGold_Open";
    static constexpr const char* kClosedState = "Closed";
    static constexpr float kCloseLimitSeconds = 1.0f;

    // One asset per reward kind (only 0, gold, is used): its root, animator and text.
    struct GetRewardInfoItemAsset {
        engine::WeakRef<engine::GameObject> ItemRootRTTrans;
        engine::WeakRef<engine::Animator> TheAnimator;
        engine::WeakRef<engine::Text> QuantityText;
    };
    std::vector<GetRewardInfoItemAsset> TheGetRewardInfoItemAsset;

    void Open(engine::Vector3 position, int typeIndex, std::string textString);
    void SetPool(engine::ObjectPool* pool) { pool_ = pool; }
    bool Close() override;

    void OnCreate() override;

private:
    engine::Routine etorShow(engine::Vector3 position, int typeIndex, std::string text);
    engine::Routine etorReturnAfterClose();
    void ReturnToPool();

    engine::WeakRef<engine::ObjectPool> pool_;
};

}  // namespace Trelix6
