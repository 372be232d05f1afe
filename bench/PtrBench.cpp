// Reference pointers: copy, assignment and the count operations, with the heap allocations
// made per iteration (expected 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace {

// Times taking and dropping references to heap objects with no members of their own. Each
// benchmark creates its objects first and then reads the allocation count, so creating them stays
// out of the figure handed to reportAllocations after the loop.
class CItem : public vanto::CObject {};

void BM_CopyConstruct(benchmark::State& state) {
    const vanto::P<CItem> item = vanto::newObject<CItem>();
    const long before = bench::allocationCount();
    for (auto _ : state) {
        vanto::P<CItem> copy(item);
        benchmark::DoNotOptimize(copy.get());
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_CopyConstruct);

void BM_Assign(benchmark::State& state) {
    const vanto::P<CItem> a = vanto::newObject<CItem>();
    const vanto::P<CItem> b = vanto::newObject<CItem>();
    vanto::P<CItem> target;
    const long before = bench::allocationCount();
    for (auto _ : state) {
        // Two assignments per iteration make target change objects each time; a and b keep their
        // own references, so dropping target's destroys neither.
        target = a;
        target = b;
        benchmark::DoNotOptimize(target.get());
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_Assign);

void BM_AddRefRelease(benchmark::State& state) {
    const vanto::P<vanto::IBase> item = vanto::newObject<CItem>();
    const long before = bench::allocationCount();
    for (auto _ : state) {
        // item still holds a reference, so the count never reaches zero here.
        item->addRef();
        item->release();
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_AddRefRelease);

}  // namespace

BENCHMARK_MAIN();
