// Reference pointers: copy, assignment and the count operations, with the heap allocations
// made per iteration (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace {

std::atomic<long> gAllocations{0};

class CItem : public vanto::CObject {};

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_CopyConstruct(benchmark::State& state) {
    const vanto::P<CItem> item = vanto::newObject<CItem>();
    const long before = gAllocations.load();
    for (auto _ : state) {
        vanto::P<CItem> copy(item);
        benchmark::DoNotOptimize(copy.get());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CopyConstruct);

void BM_Assign(benchmark::State& state) {
    const vanto::P<CItem> a = vanto::newObject<CItem>();
    const vanto::P<CItem> b = vanto::newObject<CItem>();
    vanto::P<CItem> target;
    const long before = gAllocations.load();
    for (auto _ : state) {
        target = a;
        target = b;
        benchmark::DoNotOptimize(target.get());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Assign);

void BM_AddRefRelease(benchmark::State& state) {
    const vanto::P<vanto::IBase> item = vanto::newObject<CItem>();
    const long before = gAllocations.load();
    for (auto _ : state) {
        item->addRef();
        item->release();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_AddRefRelease);

}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
