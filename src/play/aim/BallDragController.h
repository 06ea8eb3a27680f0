#pragma once

#include <array>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/colliders/CircleCastHit2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace Trelix6 {

// Turns a drag on the play area into a shot: while the finger is down the touch is
// smoothed, the aim runs from the launcher towards it (never flatter than 5° above the
// horizon) and two guide lines show the path to the first wall and the bounce after it.
// Lifting the finger fires through OnFireAction; dragging below the play area cancels.
class BallDragController : public engine::Behaviour, public engine::PointerHandler {
public:
    static constexpr float kSPointLerpTime = 0.334f;
    static constexpr float kMaxAimAngle = 85.0f;
    static constexpr float kCancelBelowY = -5.0f;
    static constexpr float kCastDistance = 9999.0f;
    static constexpr int kWallLayerMask = 1 << 10;
    static constexpr int kLinePointCount = 3;

    // Scene parts.
    engine::WeakRef<engine::SpriteRenderer> RelfectBallSprRenderer;  // the ghost ball
    std::array<engine::WeakRef<engine::LineRenderer>, 2> TheLineRenderers;
    engine::WeakRef<engine::LineRenderer> IntroHelpLineRenderer;
    engine::WeakRef<engine::GameObject> FirstBallIndicTrans;  // the launcher marker
    engine::WeakRef<engine::Camera> TheCamera;                // the play camera

    // The shot; set by the play controller.
    std::function<void(engine::Vector2)> OnFireAction;

    // A stage starts: input is taken again, with the selected ball's radius.
    void Init();
    void SetReadyPressTouch(bool isVirtualPressTouch);
    void EnableDotLine(bool enable);
    // Aims at a world point and redraws the guide.
    void UpdateIndicator(engine::Vector3 worldPos);
    // Ends the drag without a shot.
    void ForceCancel();
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);

    engine::Vector3 Direction() const { return direction_; }
    bool IsBegin() const { return isBegin_; }
    bool IsReadyPressTouch() const { return isReadyPressTouch_; }
    float BallRadius() const { return ballRadius_; }
    engine::Vector2 FilteredPoint() const { return filteredPoint_; }

    void onCreate() override;
    void update() override;
    unsigned pointerEvents() const override { return Down | Up; }
    void onPointerDown(const engine::PointerEventData& e) override { OnPointerDown(e); }
    void onPointerUp(const engine::PointerEventData& e) override { OnPointerUp(e); }

private:
    engine::Vector3 launcherPosition() const;
    engine::Vector2 touchScreenPosition() const;
    void clampToMaxAngle();

    engine::Vector3 direction_{};
    bool isBegin_ = false;
    bool isReadyPressTouch_ = false;
    bool isFired_ = true;  // input is ignored until the first Init
    std::array<engine::CircleCastHit2D, 16> castResults_{};
    std::array<engine::Vector3, kLinePointCount> linePoints_{};
    float ballRadius_ = 0.1f;
    engine::Vector2 lastRawPoint_{};
    engine::Vector2 filteredPoint_{};
};

}  // namespace Trelix6
