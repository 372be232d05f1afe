// The content list of the data-disc page over one folder of 20,000 entries of a real data
// project (files of ten types with sizes, dates and sources that differ, and 200 folders):
// reading the rows from the engine (names, sizes, dates, type names, sources), sorting them by
// each column (every iteration clicks the column once more, so ascending and descending
// alternate), and answering the display requests of a screen of rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "kelvad/datadisc/ContentList.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"

namespace {

using datadisctest::ProjectEngine;
using vorx::Ref;

constexpr int kEntries = 20000;
constexpr int kFolders = 200;
constexpr const char* kExtensions[] = {".txt", ".mp3", ".flac", ".jpg", ".png",
                                       ".iso", ".pdf", ".zip",  ".avi", ""};
// 2024-01-01 00:00 UTC in nanoseconds since 1601.
constexpr std::uint64_t kBaseTime = 13348540800ULL * 1000000000ULL;

// The folder, made once for every benchmark of the run.
struct SFolder {
    ProjectEngine engine;
    Ref<vorx::IVolume> volume = engine.newVolume();
    Ref<vorx::IDirectory> root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());

    SFolder() {
        static const char kData[] = "benchmark data";
        for (int i = 0; i < kEntries; ++i) {
            // Names in no order: a multiplicative scramble of the index.
            const unsigned key = static_cast<unsigned>(i) * 2654435761u % 1000003u;
            if (i < kFolders) {
                Ref<vorx::IDirectory>::adopt(
                    root->AddDirectory(voltest::text("Folder " + std::to_string(key)).get()));
                continue;
            }
            const std::string name =
                "File " + std::to_string(key) + kExtensions[key % std::size(kExtensions)];
            const auto stream = Ref<vorx::IReadStream>::adopt(
                engine.manager->CreateMemoryStream(kData, 1 + key % (sizeof kData - 1), nullptr));
            const auto file =
                Ref<vorx::IFile>::adopt(root->AddFile(voltest::text(name).get(), stream.get()));
            if (file) {
                file->SetDate(vorx::kDateModified, 3600LL * 1000000000LL,
                              kBaseTime + std::uint64_t{key % 9973} * 60000000000ULL);
            }
        }
    }
    static SFolder& get() {
        static SFolder folder;
        return folder;
    }
};

CContentList makeList() {
    // No window: icons are not looked up.
    CContentList list([](const std::string&, bool) { return 0; });
    list.SetPlayingTimeReader(
        [](vorx::INode* node) { return static_cast<double>(node->GetSize() % 600); });
    return list;
}

void BM_FillFolder(benchmark::State& state) {
    SFolder& folder = SFolder::get();
    CContentList list = makeList();
    for (auto _ : state) {
        list.Fill(folder.root.get(), nullptr);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["rows"] = list.GetCount();
}
BENCHMARK(BM_FillFolder)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
    SFolder& folder = SFolder::get();
    CContentList list = makeList();
    list.Fill(folder.root.get(), nullptr);
    const auto column = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        list.SortByColumn(column);
        benchmark::DoNotOptimize(list.GetNode(0));
    }
    state.counters["rows"] = list.GetCount();
}
// Name, Size, Date Modified, Type, Original File, Playing Time.
BENCHMARK(BM_SortByColumn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ScreenOfDisplayRequests(benchmark::State& state) {
    SFolder& folder = SFolder::get();
    CContentList list = makeList();
    list.Fill(folder.root.get(), nullptr);
    for (auto _ : state) {
        for (std::int32_t row = 10000; row < 10040; ++row) {
            for (std::int32_t column = 0; column < 5; ++column) {
                SListDisplayInfo info;
                info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
                info.item = row;
                info.subItem = column;
                list.GetDisplayInfo(info);
                benchmark::DoNotOptimize(info.text);
            }
        }
    }
}
BENCHMARK(BM_ScreenOfDisplayRequests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
