/*
 * Holds the open pop-ups as weak references, with the vector's last element as the top. Searches
 * compare live pointers, so dead entries match no pop-up.
 */
#include "framework/halcyx/PopupStack.h"

#include "framework/halcyx/UIPopup.h"

namespace Net::Orvane::Halcyx {

void PopupStack::Push(UIPopup* popup) { entries_.emplace_back(popup); }

UIPopup* PopupStack::Peek() const { return entries_.empty() ? nullptr : entries_.back().get(); }

// Peek answers null for an empty stack and for a dead top alike; this tells them apart.
bool PopupStack::TopIsGone() const { return !entries_.empty() && entries_.back().get() == nullptr; }

void PopupStack::Pop() {
    if (!entries_.empty()) entries_.pop_back();
}

bool PopupStack::Contains(const UIPopup* popup) const {
    // Without this test a null argument would match a dead entry.
    if (!popup) return false;
    for (const auto& e : entries_)
        if (e.get() == popup) return true;
    return false;
}

bool PopupStack::Remove(const UIPopup* popup) {
    if (!popup) return false;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->get() == popup) {
            // A reverse iterator's base() is one element further on, so with A, B, C and `it` at
            // B, it.base() is C and std::next(it).base() is B.
            entries_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

std::vector<UIPopup*> PopupStack::TopToBottom() const {
    std::vector<UIPopup*> out;
    out.reserve(entries_.size());
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (UIPopup* p = it->get()) out.push_back(p);
    return out;
}

}  // namespace Net::Orvane::Halcyx
