#pragma once

#include <vector>

#include "engine/Object.h"

namespace Net::Orvane::Halcyx {

class UIPopup;

// The open pop-ups, the one opened last on top. Entries are weak: a pop-up whose object
// was destroyed stays as a dead entry until someone drops it.
class PopupStack {
public:
    void Push(UIPopup* popup);
    // The top pop-up; null when the stack is empty or its top was destroyed.
    UIPopup* Peek() const;
    // True when there is a top entry and its pop-up no longer exists.
    bool TopIsGone() const;
    void Pop();
    bool Contains(const UIPopup* popup) const;
    // Takes the entry of `popup` out (searching from the top); the others keep their order.
    bool Remove(const UIPopup* popup);
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // Live pop-ups from the top down.
    std::vector<UIPopup*> TopToBottom() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<engine::WeakRef<UIPopup>> entries_;  // bottom first
};

}  // namespace Net::Orvane::Halcyx
