#pragma once

#include <atomic>

#include <benchmark/benchmark.h>

namespace bench {

// Heap allocations made through operator new since the program started; every benchmark
// program links the counting allocation functions.
long allocationCount();

// Reports the allocations made per iteration as the counter "allocs/iter".
inline void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
