#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"

namespace engine {

class GameObject;
class SkeletonAnimation;
class Text;

// Draws the SkeletonAnimation of its object as a small character of our own made of
// shapes: a round body in the skin's colours with eyes and feet, posed by the animation on
// track 0: "idle…" breathes and blinks at its "blink" event, "run…" bounces and leans,
// "shoot…" squashes and stretches, "clear…" jumps with happy eyes, anything else sways.
// On a canvas the character fills the object's rectangle (feet on its lower edge);
// elsewhere it is `size` world units tall with sprites. The horizontal scale of the
// skeleton mirrors it. With showAnimationName a caption under the feet names the
// animation that runs (demos, tests).
class SkeletonShapeView : public Behaviour {
public:
    float size = 1.0f;
    int sortingOrder = 0;
    bool showAnimationName = false;

    void onCreate() override;
    void onDestroy() override;
    void lateUpdate() override;

    // The pose kind the current animation is drawn with (tests).
    enum class Pose { None, Idle, Run, Shoot, Clear, Other };
    static Pose poseOf(const std::string& animation);
    Pose pose() const { return pose_; }

private:
    struct Part {
        GameObject* object = nullptr;
        Vector2 at;    // rest position in character units (0..1 of its height), feet at y 0
        Vector2 size;  // character units
    };
    // Makes the shapes at the first pose, once the fields are set.
    void build();
    Part makePart(const char* name, const char* style, Vector2 at, Vector2 size);
    // Poses a part: its rest position and size scaled by `scale` about the feet, turned by
    // `rotation` degrees, moved by `offset` (character units); its size also by `grow`.
    void place(Part& p, Vector2 offset, Vector2 scale, Vector2 grow, float rotation, Color color);
    float unit() const;
    Vector2 origin() const;

    SkeletonAnimation* skeleton_ = nullptr;
    bool canvas_ = false;
    Part shadow_, footL_, footR_, body_, belly_, eyeL_, eyeR_, pupilL_, pupilR_;
    Text* caption_ = nullptr;
    EventToken eventToken_{};
    float blink_ = 0.0f;
    Pose pose_ = Pose::None;
    bool built_ = false;
};

}  // namespace engine
