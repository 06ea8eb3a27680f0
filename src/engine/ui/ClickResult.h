#pragma once

#include <string>

namespace engine {

// Why a scripted click went through or not.
enum class ClickStatus {
    Clicked,
    NotFound,              // no object at the path
    Ambiguous,             // several objects fit the name or path tail
    Inactive,              // the object (or a parent) is inactive, or its canvas is disabled
    NotInteractable,       // the widget's switch, a canvas group or a disabled component
    BlockedByRaycaster,    // its canvas has no enabled raycaster (the input block)
    BlockedByCanvasGroup,  // a canvas group lets touches through
    Covered,               // another widget lies on top at its centre
    NotHittable,           // nothing there takes touches (no handler, outside the view, clipped)
    NotDelivered,          // the touch went in, but no click reached the widget
};

struct ClickResult {
    ClickStatus status = ClickStatus::Clicked;
    std::string detail;
    bool ok() const { return status == ClickStatus::Clicked; }
    static const char* name(ClickStatus s);
};

}  // namespace engine
