/*
 * Keeps row objects only for data that overlaps the view and reuses them through one pool per
 * template key. reloadData asks the data source for the count and heights and fills heights_ and
 * tops_, which the later position arithmetic reads; until then the list has no rows. Scrolling
 * leads to refreshVisible, which pools the rows that left and asks the source for those that came
 * in. Snapping moves the content along the same path from update.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/ui/ListRow.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingListView::scrollRect() const { return gameObject().getComponent<ScrollRect>(); }

void RecyclingListView::onCreate() {
    if (!scrollRect() || !scrollRect()->content())
        Log::error("list view \"" + gameObject().path() + "\" needs a scroll view with content");
    bindScroll();
}

// Runs from onCreate and again on each update, so a scroll view added later is still picked up.
// The listener holds a weak reference and does nothing once the list is gone.
void RecyclingListView::bindScroll() {
    ScrollRect* sr = scrollRect();
    if (!sr || boundScroll_.get() == sr) return;
    boundScroll_ = WeakRef<ScrollRect>(sr);
    WeakRef<RecyclingListView> self(this);
    scrollToken_ = sr->onValueChanged().addListener([self](Vector2) {
        if (RecyclingListView* v = self.get()) v->refreshVisible();
    });
}

void RecyclingListView::onDestroy() {
    if (ScrollRect* sr = boundScroll_.get()) sr->onValueChanged().removeListener(scrollToken_);
}

ListRow& RecyclingListView::dequeueRow(const std::string& key, const RowFactory& make) {
    Pool& pool = pools_[key];
    ListRow* row = nullptr;
    while (!pool.rows.empty() && !row) {
        row = pool.rows.back().live();
        pool.rows.pop_back();
    }
    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content() : nullptr;
    if (row) {
        row->gameObject().setActive(true);
    } else {
        GameObject& parent = content ? content->gameObject() : gameObject();
        row = &make(parent);
        row->key_ = key;
        ++created_;
        if (content && row->gameObject().parent() != &content->gameObject())
            row->gameObject().setParent(&content->gameObject());
    }
    return *row;
}

// No spacing follows the last row: with padding 10 at both ends, spacing 5 and two rows of 50, the
// tops are 10 and 65 and the height is 65 + 50 + 10 = 125.
float RecyclingListView::contentHeight() const {
    if (heights_.empty()) return padTop_ + padBottom_;
    return tops_.back() + heights_.back() + padBottom_;
}

float RecyclingListView::viewHeight() const {
    ScrollRect* sr = scrollRect();
    return sr ? sr->viewBounds().height : 0.0f;
}

float RecyclingListView::maxScrollPosition() const { return std::max(0.0f, contentHeight() - viewHeight()); }

float RecyclingListView::scrollPosition() const {
    ScrollRect* sr = scrollRect();
    RectTransform* c = sr ? sr->content() : nullptr;
    return c ? c->anchoredPosition().y : 0.0f;
}

void RecyclingListView::setScrollPosition(float px) {
    ScrollRect* sr = scrollRect();
    RectTransform* c = sr ? sr->content() : nullptr;
    if (!c) return;
    px = Mathf::clamp(px, 0.0f, maxScrollPosition());
    sr->setContentPosition({c->anchoredPosition().x, px});
    // setContentPosition calls no listeners when the position is unchanged, so the rows are
    // refreshed here as well.
    refreshVisible();
}

float RecyclingListView::rowTop(int i) const {
    if (i < 0 || i >= rowCount()) return 0.0f;
    return tops_[static_cast<std::size_t>(i)];
}

ListRow* RecyclingListView::rowFor(int i) const {
    auto it = active_.find(i);
    return it == active_.end() ? nullptr : it->second.get();
}

std::vector<ListRow*> RecyclingListView::activeRows() const {
    std::vector<ListRow*> out;
    for (auto& [i, r] : active_)
        if (ListRow* row = r.get()) out.push_back(row);
    return out;
}

void RecyclingListView::layoutContent() {
    int n = source_ ? std::max(0, source_->rowCount(*this)) : 0;
    heights_.assign(static_cast<std::size_t>(n), 0.0f);
    tops_.assign(static_cast<std::size_t>(n), 0.0f);
    float y = padTop_;
    for (int i = 0; i < n; ++i) {
        float h = source_->rowHeight(*this, i);
        // The negated test catches NaN as well as negative heights. Either would upset the rising
        // order of tops_ that rowAt searches.
        if (!(h >= 0.0f)) {
            Log::error("list view \"" + gameObject().path() + "\": row " + std::to_string(i) +
                       " has no valid height; shown as 0");
            h = 0.0f;
        }
        heights_[static_cast<std::size_t>(i)] = h;
        tops_[static_cast<std::size_t>(i)] = y;
        y += h + spacing_;
    }
    ScrollRect* sr = scrollRect();
    RectTransform* c = sr ? sr->content() : nullptr;
    if (!c) return;
    if (c->anchorMin() != Vector2{0.0f, 1.0f} || c->anchorMax() != Vector2{1.0f, 1.0f})
        c->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    if (c->pivot() != Vector2{0.5f, 1.0f}) c->setPivot({0.5f, 1.0f});
    c->setSizeDelta({0.0f, contentHeight()});
}

void RecyclingListView::reloadData(float positionFactor) {
    snapActive_ = false;
    for (auto& [i, r] : active_)
        if (ListRow* row = r.live()) recycle(*row);
    active_.clear();
    layoutContent();
    if (ScrollRect* sr = scrollRect()) sr->stopMovement();
    setScrollPosition(Mathf::clamp01(positionFactor) * maxScrollPosition());
    refreshVisible();
}

void RecyclingListView::jumpToDataIndex(int i, float viewOffset, float rowOffset, bool useSpacing) {
    if (rowCount() == 0) return;
    i = std::clamp(i, 0, rowCount() - 1);
    // For a row at 330 of height 100, spacing 10, a view of 400 and both offsets 0.5, this gives
    // 330 - 10 - 200 + 50 = 170.
    float pos = rowTop(i) - ((useSpacing && i > 0) ? spacing_ : 0.0f) - viewOffset * viewHeight() +
                rowOffset * heights_[static_cast<std::size_t>(i)];
    snapActive_ = false;
    if (ScrollRect* sr = scrollRect()) sr->stopMovement();
    setScrollPosition(pos);
}

void RecyclingListView::refreshActiveRows() {
    for (ListRow* row : activeRows()) row->refreshRow();
}

int RecyclingListView::rowAt(float position) const {
    // Finds the last row whose top is at or above the position, so a gap counts as part of the row
    // before it: with tops 0, 110 and 220, position 105 gives row 0. A position in the top padding
    // gives -1, which the clamp turns into 0.
    auto it = std::upper_bound(tops_.begin(), tops_.end(), position);
    int i = static_cast<int>(it - tops_.begin()) - 1;
    return std::clamp(i, 0, std::max(rowCount() - 1, 0));
}

std::string RecyclingListView::indexedName(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

void RecyclingListView::recycle(ListRow& row) {
    row.dataIndex_ = -1;
    if (!rowName_.empty()) row.gameObject().setName(rowName_);
    row.gameObject().setActive(false);
    pools_[row.key_].rows.emplace_back(&row);
}

void RecyclingListView::place(ListRow& row, int i) {
    row.dataIndex_ = i;
    if (!rowName_.empty()) row.gameObject().setName(indexedName(rowName_, i));
    row.view_ = this;
    RectTransform& rt = RectTransform::of(row.gameObject());
    if (rt.anchorMin() != Vector2{0.0f, 1.0f} || rt.anchorMax() != Vector2{1.0f, 1.0f})
        rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    if (rt.pivot() != Vector2{0.5f, 1.0f}) rt.setPivot({0.5f, 1.0f});
    rt.setSizeDelta({0.0f, heights_[static_cast<std::size_t>(i)]});
    rt.setAnchoredPosition({0.0f, -tops_[static_cast<std::size_t>(i)]});
}

void RecyclingListView::refreshVisible() {
    // Asking the source for a row may move the content and lead back here; the flag turns that
    // nested call away while active_ is being changed.
    if (refreshing_ || !isCreated()) return;
    refreshing_ = true;
    float top = scrollPosition();
    float bottom = top + viewHeight();
    // An empty range: with no rows or no view height, the shown rows are all pooled and none is
    // added.
    int first = -1, last = -2;
    if (rowCount() > 0 && viewHeight() > 0.0f) {
        // rowAt ignores where a row ends, so rows that merely touch an edge are trimmed. With rows
        // of 100, spacing 10, scroll 100 and a view of 200, it gives rows 0 to 2; row 0 ends at
        // exactly 100 and is dropped.
        first = rowAt(top);
        last = rowAt(bottom);
        while (first <= last && tops_[first] + heights_[first] <= top) ++first;
        while (last >= first && tops_[last] >= bottom) --last;
    }
    // Leaving rows are pooled first, so that dequeueRow can hand them out again in the same pass
    // instead of making new ones.
    for (auto it = active_.begin(); it != active_.end();) {
        ListRow* row = it->second.live();
        if (row && it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        if (row) recycle(*row);
        it = active_.erase(it);
    }
    for (int i = first; source_ && i <= last; ++i) {
        if (active_.count(i)) continue;
        ListRow& row = source_->rowView(*this, i);
        place(row, i);
        active_[i] = WeakRef<ListRow>(&row);
    }
    refreshing_ = false;
}

void RecyclingListView::startSnap() {
    ScrollRect* sr = scrollRect();
    if (!sr || rowCount() == 0) return;
    float pos = scrollPosition();
    // With all three offsets 0.5, a view of 400, rows of 100 without spacing and scroll 230, the
    // watch point is 430, inside row 4. The target is 400 + 50 - 200 = 250, which centres that
    // row.
    int i = rowAt(pos + snapWatch_ * viewHeight());
    float target = rowTop(i) + snapRowCenter_ * heights_[static_cast<std::size_t>(i)] - snapJumpTo_ * viewHeight();
    sr->setInertia(false);
    sr->stopMovement();
    snapFrom_ = pos;
    snapTo_ = Mathf::clamp(target, 0.0f, maxScrollPosition());
    snapElapsed_ = 0.0f;
    snapIndex_ = i;
    snapActive_ = true;
}

void RecyclingListView::update() {
    bindScroll();
    ScrollRect* sr = scrollRect();
    if (!sr) return;
    if (snapActive_) {
        if (sr->isDragging()) {
            snapActive_ = false;
            return;
        }
        snapElapsed_ += Engine::get().clock().unscaledDeltaTime;
        float t = snapTime_ > 0.0f ? Mathf::clamp01(snapElapsed_ / snapTime_) : 1.0f;
        setScrollPosition(snapFrom_ + (snapTo_ - snapFrom_) * t);
        if (t >= 1.0f) {
            // Cleared before the listeners run, so one that scrolls or reloads finds the snap
            // already finished.
            snapActive_ = false;
            snapped_.invoke(snapIndex_);
        }
        return;
    }
    if (!snapping_ || sr->isDragging()) return;
    float v = std::fabs(sr->velocity().y);
    // A list at rest has zero velocity and is left alone.
    if (v > 0.0f && v < snapThreshold_) startSnap();
}

}  // namespace engine
