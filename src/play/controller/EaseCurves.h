#pragma once

namespace Trelix6 {

// The easing curves of play's camera shakes and the iron-block slide.
class EaseCurves {
public:
    // Robert Penner's bounce curves from start to end at value 0..1.
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    // Rises from 0 to length and falls back, repeating.
    static float PingPong(float t, float length);
};

}  // namespace Trelix6
