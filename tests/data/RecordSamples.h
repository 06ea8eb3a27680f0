#pragma once

// Builds a record of any stored type with every member set to a distinct non-zero value
// (or, with nulls on, every nullable member null), so round trips cover every member of every
// type without hand-written fixtures per type.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "data/codec/RecordMember.h"
#include "data/codec/StoredValueTraits.h"
#include "engine/base/Color.h"

namespace Trelix6::test {

class RecordSamples {
public:
    explicit RecordSamples(bool nulls = false) : nulls_(nulls) {}

    template <StoredRecord R>
    std::shared_ptr<R> Make() {
        auto record = std::make_shared<R>();
        std::apply(
            [&](const auto&... m) {
                auto fill = [&](const auto& member) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(member)>, RecordNilKey>) {
                        Fill(record.get()->*member.Pointer);
                    }
                };
                (fill(m), ...);
            },
            R::Members());
        return record;
    }

private:
    template <class T>
    void Fill(T& value) {
        ++counter_;
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (stored::kIsInteger<T>) {
            // Alternate signs and sizes so several integer forms occur.
            value = static_cast<T>(counter_ % 3 == 0 ? -counter_ * 1000 : counter_ * 37);
        } else if constexpr (std::is_same_v<T, float>) {
            value = static_cast<float>(counter_) * 0.5f;
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(counter_ % 3);
        } else if constexpr (std::is_same_v<T, engine::Color>) {
            value = engine::Color(0.25f, 0.5f, 0.75f, 1.0f);
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = "s" + std::to_string(counter_);
        } else if constexpr (std::is_same_v<T, stored::Bytes>) {
            value = {1, 2, static_cast<std::uint8_t>(counter_)};
        } else if constexpr (stored::IsOptional<T>::value) {
            if (nulls_) {
                value.reset();
            } else {
                value.emplace();
                Fill(*value);
            }
        } else if constexpr (stored::IsSharedPtr<T>::value) {
            if (nulls_ || depth_ >= 3) {
                value.reset();
            } else {
                ++depth_;
                value = Make<typename T::element_type>();
                --depth_;
            }
        } else if constexpr (stored::IsSequence<T>::value) {
            value.resize(2);
            for (auto& element : value) Fill(element);
        } else if constexpr (stored::IsDictionary<T>::value) {
            // Keys in descending order, so insertion order differs from sorted order.
            for (int k = 2; k >= 1; --k) {
                typename T::Entry::first_type key{};
                if constexpr (std::is_same_v<decltype(key), std::string>) {
                    key = "k" + std::to_string(k);
                } else {
                    key = static_cast<decltype(key)>(k);
                }
                Fill(value[key]);
            }
        } else if constexpr (stored::IsArray2D<T>::value) {
            value = T(2, 3);
            for (auto& cell : value.Cells()) Fill(cell);
            // One empty cell where cells can be empty.
            if constexpr (stored::IsSharedPtr<std::decay_t<decltype(value(0, 1))>>::value) value(0, 1).reset();
        }
    }

    bool nulls_;
    int counter_ = 0;
    int depth_ = 0;
};

}  // namespace Trelix6::test
