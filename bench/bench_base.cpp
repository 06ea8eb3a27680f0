/*
 * Times the random draws, the four-byte hash and the MD5 of a URL, and reports heap allocations
 * for the draws and the MD5. The global operator new is replaced for the whole program and raises
 * a shared counter. A benchmark reads that counter just before its loop and passes the reading to
 * reportAllocations, which turns the difference into an average per iteration.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/base/Md5.h"
#include "engine/base/XxHash32.h"
#include "framework/randomize/Selector.h"

using Net::Orvane::Randomize::Selector;

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations so the draw benchmarks can show they make none.
static std::atomic<long> gAllocations{0};
// A zero-byte request still has to yield a non-null pointer, which malloc(0) does not promise, so
// it asks for one byte. Relaxed order is enough because the counter guards no other data.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

// One draw of the random source; it must allocate nothing (target: 5 ns or less).
static void BM_SelectorRandomValue(benchmark::State& state) {
    // A fixed seed gives every run the same sequence of draws.
    Selector::SeedAndReset(0x5EEDF00Du);
    const long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(Selector::RandomValue());
    reportAllocations(state, before);
}
BENCHMARK(BM_SelectorRandomValue);

static void BM_SelectorRandomRangeInt(benchmark::State& state) {
    Selector::SeedAndReset(0x5EEDF00Du);
    const long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(Selector::RandomRange(0, 11));
    reportAllocations(state, before);
}
BENCHMARK(BM_SelectorRandomRangeInt);

static void BM_XxHash32FourBytes(benchmark::State& state) {
    std::int32_t c = 0;
    // The input changes on every pass, so the hash cannot be computed once and reused.
    for (auto _ : state) benchmark::DoNotOptimize(engine::XxHash32::hashInt32(c++, 0x5EEDF00Du));
}
BENCHMARK(BM_XxHash32FourBytes);

// Cached banner images are named by the MD5 of their address.
static void BM_Md5OfUrl(benchmark::State& state) {
    // Built before the counter is read, so the string's own allocation stays out of the result.
    const std::string url = "https://cdn.example.com/house/banner/promo_20240229_720x280.png";
    const long before = gAllocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Md5::hex(url));
    reportAllocations(state, before);
}
BENCHMARK(BM_Md5OfUrl);

BENCHMARK_MAIN();
