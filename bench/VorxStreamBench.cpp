// Reading an image through the component's streams: a joined stream of memory and padding
// parts, read in chunks of range(0) bytes; the bytes per second should approach a memory copy
// for large chunks and no allocation should happen while reading.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

#include "vorx/Component.h"

namespace {

constexpr uint32_t kPartSize = 8u << 20;

void BM_ReadJoinedImage(benchmark::State& state) {
    const auto chunk = static_cast<uint32_t>(state.range(0));
    const std::vector<unsigned char> data(kPartSize, 0x5A);
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    auto mem = vorx::Ref<vorx::IReadStream>::adopt(
        manager->CreateMemoryStream(data.data(), data.size(), nullptr));
    auto pad =
        vorx::Ref<vorx::IReadStream>::adopt(manager->CreatePaddingStream(kPartSize, nullptr));
    auto part = vorx::Ref<vorx::IReadStream>::adopt(
        manager->CreatePartStream(mem.get(), 4096, kPartSize - 8192));
    vorx::IReadStream* parts[] = {mem.get(), pad.get(), part.get(), pad.get()};
    auto image =
        vorx::Ref<vorx::IReadStream>::adopt(manager->CreateJoinedStream(parts, 4, nullptr));
    std::vector<unsigned char> buffer(chunk);
    const long before = bench::allocationCount();
    for (auto _ : state) {
        image->Rewind();
        while (image->Read(buffer.data(), chunk) != 0) {
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(image->GetSize()));
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
}
BENCHMARK(BM_ReadJoinedImage)->Arg(2048)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
