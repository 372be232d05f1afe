// Editing and converting 1 MiB texts: replaceAll of a string beside the same replacement on a
// std::u16string, and UTF-8 <-> UTF-16 conversion of the text handle beside a hand-written
// loop over standard strings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "vanto/core/IString.h"
#include "vanto/core/String.h"

namespace {

// Times three text operations twice each, through vanto::String and through plain loops over
// standard strings, so that the results can be read in pairs. Both halves of a pair start from the
// same generator's text, prepared before the timed loop, which then covers only the operation and
// the release of its result. DoNotOptimize on the result's pointer keeps the compiler from
// dropping the work. Rates are computed from the bytes of the input, not of the output.
constexpr std::size_t kTextBytes = std::size_t{1} << 20;

// About 1 MiB of UTF-16 text with a placeholder in every line.
std::u16string placeholderText() {
    const std::u16string line = u"Die Datei %NAME% wurde gespeichert (Größe 12 KB).\n";
    std::u16string text;
    // A line is 50 UTF-16 units, or 100 bytes, so this stops after 10486 lines, and a pass over
    // the text makes that many replacements.
    while (text.size() * sizeof(char16_t) < kTextBytes) {
        text += line;
    }
    return text;
}

// About 1 MiB of UTF-8 text mixing one-, two-, three- and four-byte characters.
std::string mixedUTF8Text() {
    // The umlauts and ß take two bytes in UTF-8, the dash and 東京 three per character and 𝄞 four,
    // so the branches for all four lengths run.
    const std::string line = "Grüße aus Köln – 東京 und 𝄞 Noten, plain ASCII as well.\n";
    std::string text;
    while (text.size() < kTextBytes) {
        text += line;
    }
    return text;
}

// Copies the stretch before each match, then the replacement, in one forward pass. Inserted text
// is not searched again, because find runs on the source. old must not be empty, since the search
// moves forward by its length.
std::u16string replaceAllStd(const std::u16string& text, std::u16string_view old,
                             std::u16string_view replacement) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(old); at != std::u16string::npos; at = text.find(old, copied)) {
        out.append(text, copied, at - copied);
        out.append(replacement);
        copied = at + old.size();
    }
    // Adds what follows the last match; without a match copied is still 0 and this copies the
    // whole text.
    out.append(text, copied);
    return out;
}

std::u16string utf8ToUTF16Std(std::string_view text) {
    std::u16string out;
    // Enough without regrowth: one to three bytes give one unit, and four bytes give at most two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For ö (C3 B6), 0xC3 & 0x1F is 3, and the next byte makes it (3 << 6) | 0x36 =
        // 0xF6.
        std::uint32_t c = n == 1 ? lead : lead & (0x7Fu >> n);
        // The size check stops the read at the end of the view when the last sequence is cut
        // short.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        i += static_cast<std::size_t>(n);
        if (c >= 0x10000) {
            // Beyond 0xFFFF a surrogate pair is needed: 0x1D11E less 0x10000 is 0xD11E, which
            // gives 0xD834 and 0xDD1E.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUTF8Std(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the upper bound, as a surrogate pair turns two units into only four
    // bytes.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Reverses the split above: 0xD834 and 0xDD1E give 0x1D11E again. The increment
            // consumes the second unit, so the loop does not encode it separately.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // For 0x1D11E the four bytes are F0 9D 84 9E.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void BM_ReplaceAll_String(benchmark::State& state) {
    const std::u16string source = placeholderText();
    const vanto::String text(source.c_str());
    const vanto::String old(u"%NAME%");
    const vanto::String replacement(u"bericht.txt");
    for (auto _ : state) {
        const vanto::String result = text.replaceAll(old, replacement);
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size() * 2));
}

void BM_ReplaceAll_StdU16String(benchmark::State& state) {
    const std::u16string text = placeholderText();
    for (auto _ : state) {
        const std::u16string result = replaceAllStd(text, u"%NAME%", u"bericht.txt");
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}

void BM_UTF8ToUTF16_String(benchmark::State& state) {
    const std::string source = mixedUTF8Text();
    const vanto::String text = vanto::String::fromUTF8Bytes(source);
    for (auto _ : state) {
        const vanto::String utf16 = text.toUTF16();
        benchmark::DoNotOptimize(utf16.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}

void BM_UTF8ToUTF16_Std(benchmark::State& state) {
    const std::string text = mixedUTF8Text();
    for (auto _ : state) {
        const std::u16string utf16 = utf8ToUTF16Std(text);
        benchmark::DoNotOptimize(utf16.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_UTF16ToUTF8_String(benchmark::State& state) {
    const std::string source = mixedUTF8Text();
    // Converted once up front, so the loop times only the way back to UTF-8.
    const vanto::String text = vanto::String::fromUTF8Bytes(source).toUTF16();
    for (auto _ : state) {
        const vanto::String utf8 = text.toUTF8();
        benchmark::DoNotOptimize(utf8.get());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{text->getByteLength()});
}

void BM_UTF16ToUTF8_Std(benchmark::State& state) {
    const std::u16string text = utf8ToUTF16Std(mixedUTF8Text());
    for (auto _ : state) {
        const std::string utf8 = utf16ToUTF8Std(text);
        benchmark::DoNotOptimize(utf8.data());
    }
    // Counts two bytes per UTF-16 unit, so this rate is not directly comparable with the opposite
    // direction's, which counts UTF-8 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}

}  // namespace

BENCHMARK(BM_ReplaceAll_String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceAll_StdU16String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UTF8ToUTF16_String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UTF8ToUTF16_Std)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UTF16ToUTF8_String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UTF16ToUTF8_Std)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
