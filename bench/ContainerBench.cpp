// Containers beside their standard counterparts: hash-table insert and lookup of 1e6 keys
// (integers and texts) against std::unordered_map, and appending 1e6 elements to the growable
// buffer and to the object array against std::vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/core/String.h"

namespace {

// Times pairs of benchmarks that give the same work to a vanto container and to its std
// counterpart. The hash-table pairs draw keys from three lists, each built on first use and kept
// for the process: stringKeys() converts textKeys(), which formats intKeys(), so both sides of a
// pair see equal keys in the same order. Insert and append runs build and destroy their container
// in every iteration, while lookup runs fill one table ahead of the timed loop. Each benchmark
// reports kCount items per iteration, which makes the rates comparable per element.
constexpr int kCount = 1000000;

const std::vector<int>& intKeys() {
    static const std::vector<int> keys = [] {
        // The fixed seed yields the same key sequence in every run, so results can be compared
        // between builds. Draws are not checked for repeats: a million out of 2^32 values gives
        // roughly a hundred duplicates, so a filled table holds slightly fewer than kCount
        // entries.
        std::mt19937 random(42);
        std::vector<int> out(kCount);
        for (int& key : out) {
            // The generator yields unsigned 32-bit values; those from 2^31 up wrap to negative
            // keys, for example 4294967295 to -1.
            key = static_cast<int>(random());
        }
        return out;
    }();
    return keys;
}

const std::vector<std::u16string>& textKeys() {
    static const std::vector<std::u16string> keys = [] {
        std::vector<std::u16string> out;
        out.reserve(kCount);
        for (const int key : intKeys()) {
            // A negative key keeps its sign, so -5 becomes "key--5". The text is pure ASCII, which
            // is why widening it char by char on the next line gives valid UTF-16.
            const std::string text = "key-" + std::to_string(key);
            out.emplace_back(text.begin(), text.end());
        }
        return out;
    }();
    return keys;
}

const std::vector<vanto::String>& stringKeys() {
    static const std::vector<vanto::String> keys = [] {
        std::vector<vanto::String> out;
        out.reserve(kCount);
        for (const std::u16string& text : textKeys()) {
            // Only a pointer is passed, so the text's end has to come from its terminator; these
            // keys hold no embedded null that would cut them short.
            out.push_back(vanto::String::copyOf(text.c_str()));
        }
        return out;
    }();
    return keys;
}

template <class Table, class Keys>
void fill(Table& table, const Keys& keys) {
    int value = 0;
    for (const auto& key : keys) {
        table.put(key, value++);
    }
}
template <class Map, class Keys>
void fillStd(Map& map, const Keys& keys) {
    int value = 0;
    for (const auto& key : keys) {
        // A repeated key overwrites its earlier value, so the last position in the key list wins.
        map[key] = value++;
    }
}

void BM_HashInsertInt_Vanto(benchmark::State& state) {
    for (auto _ : state) {
        // Constructed inside the loop, so growth from empty and the destruction are part of the
        // measured time.
        vanto::TSimpleHashTable<int, int> table;
        fill(table, intKeys());
        benchmark::DoNotOptimize(table.getCount());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashInsertInt_Vanto)->Unit(benchmark::kMillisecond);

void BM_HashInsertInt_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<int, int> map;
        fillStd(map, intKeys());
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashInsertInt_Std)->Unit(benchmark::kMillisecond);

void BM_HashLookupInt_Vanto(benchmark::State& state) {
    vanto::TSimpleHashTable<int, int> table;
    fill(table, intKeys());
    for (auto _ : state) {
        // 64 bits are needed: the positions 0 to 999999 add up to 499999500000, far beyond an int.
        std::int64_t sum = 0;
        for (const int key : intKeys()) {
            // The result is dereferenced unchecked, which relies on fill() having put every key of
            // this same list into the table.
            sum += *table.get(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashLookupInt_Vanto)->Unit(benchmark::kMillisecond);

void BM_HashLookupInt_Std(benchmark::State& state) {
    std::unordered_map<int, int> map;
    fillStd(map, intKeys());
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const int key : intKeys()) {
            // find() leaves the map unchanged, where operator[] would add missing keys. A miss
            // would dereference end(), so the map must be filled from the same list.
            sum += map.find(key)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashLookupInt_Std)->Unit(benchmark::kMillisecond);

void BM_HashInsertString_Vanto(benchmark::State& state) {
    // Builds the key list before timing starts; otherwise the first iteration would include a
    // million string conversions.
    stringKeys();
    for (auto _ : state) {
        vanto::TSimpleHashTable<vanto::String, int> table;
        fill(table, stringKeys());
        benchmark::DoNotOptimize(table.getCount());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashInsertString_Vanto)->Unit(benchmark::kMillisecond);

void BM_HashInsertString_Std(benchmark::State& state) {
    textKeys();
    for (auto _ : state) {
        std::unordered_map<std::u16string, int> map;
        // operator[] copies the u16string into the map for each new key, so that copy counts
        // towards the insert time.
        fillStd(map, textKeys());
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashInsertString_Std)->Unit(benchmark::kMillisecond);

void BM_HashLookupString_Vanto(benchmark::State& state) {
    vanto::TSimpleHashTable<vanto::String, int> table;
    fill(table, stringKeys());
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const vanto::String& key : stringKeys()) {
            sum += *table.get(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashLookupString_Vanto)->Unit(benchmark::kMillisecond);

void BM_HashLookupString_Std(benchmark::State& state) {
    std::unordered_map<std::u16string, int> map;
    fillStd(map, textKeys());
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::u16string& key : textKeys()) {
            sum += map.find(key)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashLookupString_Std)->Unit(benchmark::kMillisecond);

void BM_AppendInt_SimpleArray(benchmark::State& state) {
    for (auto _ : state) {
        vanto::TSimpleArray<int> array;
        for (int i = 0; i < kCount; ++i) {
            array.add(i);
        }
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AppendInt_SimpleArray)->Unit(benchmark::kMillisecond);

void BM_AppendInt_Vector(benchmark::State& state) {
    for (auto _ : state) {
        // No reserve(), so the reallocations while growing are measured too.
        std::vector<int> vector;
        for (int i = 0; i < kCount; ++i) {
            vector.push_back(i);
        }
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AppendInt_Vector)->Unit(benchmark::kMillisecond);

class CItem : public vanto::CObject {};

void BM_AppendObject_CArray(benchmark::State& state) {
    // One object is appended over and over, which keeps item creation out of the timing. Declared
    // before the loop, it outlives every array that is filled from it.
    const vanto::P<CItem> item = vanto::newObject<CItem>();
    for (auto _ : state) {
        const vanto::P<vanto::IArray> array = vanto::CArray::create(10);
        for (int i = 0; i < kCount; ++i) {
            array->add(item.get());
        }
        benchmark::DoNotOptimize(array->getCount());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AppendObject_CArray)->Unit(benchmark::kMillisecond);

void BM_AppendObject_Vector(benchmark::State& state) {
    const vanto::P<CItem> item = vanto::newObject<CItem>();
    for (auto _ : state) {
        std::vector<vanto::P<vanto::IBase>> vector;
        for (int i = 0; i < kCount; ++i) {
            // Builds the element in place from the raw pointer, the same argument the CArray run
            // passes to add().
            vector.emplace_back(item.get());
        }
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AppendObject_Vector)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
