#pragma once

#include <vector>

namespace Trelix6 {

// Values held under closed integer ranges; a query returns every value whose range holds the
// point, in the order the values were added. The tables hold a few dozen ranges at most, so a
// flat scan serves.
template <class V>
class IntervalTree {
public:
    void Add(int low, int high, V value) { entries_.push_back({low, high, std::move(value)}); }
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    std::vector<V> Query(int point) const {
        std::vector<V> found;
        for (const Entry& e : entries_) {
            if (e.Low <= point && point <= e.High) found.push_back(e.Value);
        }
        return found;
    }

private:
    struct Entry {
        int Low;
        int High;
        V Value;
    };
    std::vector<Entry> entries_;
};

}  // namespace Trelix6
