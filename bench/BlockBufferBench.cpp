// The block space of the image builders: a million-block space allocated in many slices,
// written and enumerated; the cost per slice should stay flat as the slice count grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

#include "legacy/fs/BlockBuffer.h"

namespace {

constexpr int64_t kBlocks = 1 << 20;
constexpr int64_t kBlockSize = 2048;

// Allocates the space as range(0) slices, writes the first block of each, then enumerates
// what is present and what is in use and finds the end of the used space.
void BM_AllocateWriteEnumerate(benchmark::State& state) {
    const int64_t slices = state.range(0);
    const int64_t perSlice = kBlocks / slices;
    const std::vector<uint8_t> block(kBlockSize, 0x5A);
    const long before = bench::allocationCount();
    for (auto _ : state) {
        fs::CBlockBuffer buffer(kBlockSize, 0, kBlocks, fs::kBlockFree);
        for (int64_t i = 0; i < slices; ++i) {
            const int64_t at =
                buffer.Allocate(perSlice, fs::kBlockReserved, fs::kNoBlock, fs::kNoBlock);
            buffer.Write(at, block.data(), 1);
        }
        int64_t seen = 0;
        for (auto e = buffer.Enumerate(fs::kBlockPresent); e->IsValid(); e->Next()) {
            seen += e->GetCount();
        }
        for (auto e = buffer.Enumerate(fs::kBlockInUse); e->IsValid(); e->Next()) {
            seen += e->GetCount();
        }
        benchmark::DoNotOptimize(seen);
        benchmark::DoNotOptimize(buffer.FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock));
    }
    state.SetItemsProcessed(state.iterations() * slices);
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_AllocateWriteEnumerate)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 19)
    ->Unit(benchmark::kMillisecond);

// Frees every other slice of a fully allocated space and fills the holes again, then searches
// each hole from a lower bound.
void BM_RefillHoles(benchmark::State& state) {
    const int64_t slices = state.range(0);
    const int64_t perSlice = kBlocks / slices;
    for (auto _ : state) {
        fs::CBlockBuffer buffer(kBlockSize, 0, kBlocks, fs::kBlockFree);
        for (int64_t i = 0; i < slices; ++i) {
            buffer.Allocate(perSlice, fs::kBlockReserved, fs::kNoBlock, fs::kNoBlock);
        }
        for (int64_t i = 0; i < slices; i += 2) {
            buffer.Free(i * perSlice, perSlice);
        }
        int64_t found = 0;
        for (int64_t i = 0; i < slices; i += 2) {
            found += buffer.FindFirst(fs::kBlockFree, i * perSlice, fs::kNoBlock);
            found += buffer.Allocate(perSlice, fs::kBlockReserved, fs::kNoBlock, fs::kNoBlock);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * slices);
}
BENCHMARK(BM_RefillHoles)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 19)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
