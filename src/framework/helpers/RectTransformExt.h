#pragma once

namespace engine {
class RectTransform;
}

class RectTransformExt {
public:
    // Lower-left offset (left, bottom), upper-right offset (-right, -top).
    static void SetRectLTRB(engine::RectTransform& trs, float left, float top, float right, float bottom);
};
