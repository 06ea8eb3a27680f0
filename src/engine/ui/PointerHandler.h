#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components (alongside Component or Behaviour) that take touches on their
// object's widgets: the widgets themselves and game code (the board's drag controller, the
// aim-slider catcher). The event system looks for handlers from the touched widget up
// through its parents:
//   press    the first object with a Down or Click handler takes onPointerDown; it gets
//            onPointerUp at the release, and onClick when the release is over it as well;
//   drag     the first object with a Drag handler; dragging starts once the pointer has
//            moved kDragThreshold reference pixels (at once when dragStartsAtOnce()). A
//            drag taken by another object than the pressed one ends the press without a
//            click (a list scrolled from a button on it).
// Only handlers of components that are active and enabled are called.
class PointerHandler {
public:
    enum Events : unsigned { Down = 1, Up = 2, Click = 4, Drag = 8 };
    static constexpr float kDragThreshold = 10.0f;

    virtual ~PointerHandler() = default;
    // Which of the events above this handler takes.
    virtual unsigned pointerEvents() const { return Down | Up | Click; }
    virtual bool dragStartsAtOnce() const { return false; }

    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onClick(const PointerEventData&) {}
    // Drag handlers: told at the press that a drag may follow, then begin, each move, end.
    virtual void onInitializeDrag(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
};

}  // namespace engine
