/*
 * Turns the record list macro into a googletest type list for typed tests: each record becomes a
 * one-element tuple, tuple_cat joins them, and GTestTypesOf unpacks the result.
 */
#pragma once

#include <tuple>

#include <gtest/gtest.h>

#include "data/codec/AllRecords.h"
#include "data/codec/RecordTypeList.h"

namespace Trelix6::test {

template <class Tuple>
struct GTestTypesOf;
template <class... T>
struct GTestTypesOf<std::tuple<T...>> {
    using type = ::testing::Types<T...>;
};

// Each entry ends in a comma, so the closing std::tuple<>{} completes the argument list without
// adding a type.
#define TRELIX_TEST_AS_TUPLE(T) std::tuple<T>{},
using AllRecordTuple = decltype(std::tuple_cat(TRELIX_FOR_EACH_RECORD(TRELIX_TEST_AS_TUPLE) std::tuple<>{}));
#undef TRELIX_TEST_AS_TUPLE

using AllRecordTypes = GTestTypesOf<AllRecordTuple>::type;

// Names the typed test cases after the record type.
struct RecordTypeName {
    template <class T>
    static std::string GetName(int) {
        return std::string(T::kTypeName);
    }
};

}  // namespace Trelix6::test
