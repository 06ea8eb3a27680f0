/*
 * Turns four edge insets into offsets; right and top are negated so that positive values pull the
 * upper-right corner inwards.
 */
#include "framework/helpers/RectTransformExt.h"

#include "engine/ui/RectTransform.h"

void RectTransformExt::SetRectLTRB(engine::RectTransform& trs, float left, float top, float right,
                                   float bottom) {
    trs.setOffsetMin({left, bottom});
    trs.setOffsetMax({-right, -top});
}
