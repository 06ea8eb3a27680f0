/*
 * Sizes text through one process-wide measurer: the queries go through current(), which picks the
 * installed measurer or a built-in estimate.
 */
#include "engine/ui/TextMeasure.h"

#include "engine/ui/EstimatedTextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

const TextMeasurer* installed = nullptr;

}  // namespace

void TextMeasure::install(const TextMeasurer* measurer) { installed = measurer; }

const TextMeasurer& TextMeasure::current() {
    // Built on the first call and kept until exit, so a returned reference to it does not dangle
    // between calls.
    static const EstimatedTextMeasurer estimate;
    return installed ? *installed : estimate;
}

TextSize TextMeasure::measure(std::string_view text, std::string_view fontId, float fontSize, float wrapWidth) {
    return current().measure(text, fontId, fontSize, wrapWidth);
}

TextSize TextMeasure::preferredSize(const Text& text) {
    return measure(text.text(), text.fontId(), text.fontSize());
}

float TextMeasure::preferredHeight(const Text& text, float width) {
    // Without a rectangle the width stays at 0 or below, which measures the text unwrapped.
    if (width <= 0.0f)
        if (const RectTransform* rt = text.rectTransformIfAny()) width = rt->rect().width;
    return measure(text.text(), text.fontId(), text.fontSize(), width).height;
}

}  // namespace engine
