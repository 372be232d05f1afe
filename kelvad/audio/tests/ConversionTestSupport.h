#pragma once
// Stand-ins of the converting streams' tests: conversion settings (plain and extended) that
// convert what their contract says (decodable audio names whose extension is not the output's),
// a converter that serves given bytes and records its Init, counted CD-audio streams and media
// information, and the services that tie them to the engine's manager.

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/audio/AudioConverterReadStream.h"
#include "vorx/Objects.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace convtest {

using vorx::Ref;

// Changes A to Z and leaves other characters as they are, which is enough for comparing file
// extensions and doesn't depend on the locale.
inline std::u16string lower(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

// Returns the extension in lower case with its dot: "/music/Song.FLAC" gives ".flac". A dot before
// the last slash belongs to a folder, so "/a.b/track" gives an empty string, as does a name
// without a dot.
inline std::u16string extensionOf(const std::u16string& name) {
    const size_t slash = name.find_last_of(u"/\\");
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)
               ? std::u16string()
               : lower(name.substr(dot));
}

// Widens char by char without decoding, so the text has to be ASCII.
inline std::u16string u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Settings of the plain kind. Every value is a field the test sets.
class TestSettings : public vorx::IMultiFormatSettings {
public:
    int32_t fileType = vorx::kMultiFormatMp3;
    int32_t sampleRate = 44100;
    int32_t channels = 2;
    int32_t bitrate = 192000;
    int32_t mode = vorx::kConversionModeAdding;
    bool enabled = true;
    // When set, every name needs conversion (the rule the extension swap is checked under).
    bool convertEverything = false;
    // Path and code in the order they were reported; duplicates are kept.
    std::vector<std::pair<std::u16string, int32_t>> problems;

    int32_t GetFormatCount() override { return 2; }
    bool IsFormatAvailable(int32_t f) override { return f == 0 || f == 1; }
    // exchange stores the new value and returns the old one, so the answer is true when the value
    // changed: setting 1 over 0 gives true, setting 1 again gives false. The value isn't checked
    // against the available formats.
    bool SetFileType(int32_t f) override { return std::exchange(fileType, f) != f; }
    int32_t GetFileType() override { return fileType; }
    bool SetSampleRate(int32_t r) override { return std::exchange(sampleRate, r) != r; }
    int32_t GetSampleRate() override { return sampleRate; }
    bool SetChannels(int32_t c) override { return std::exchange(channels, c) != c; }
    int32_t GetChannels() override { return channels; }
    bool SetBitrate(int32_t b) override { return std::exchange(bitrate, b) != b; }
    int32_t GetBitrate() override { return bitrate; }
    bool IsConversionEnabled() override { return enabled; }
    // With MP3 output, "a.flac" and "a.wma" need conversion, while "a.MP3" and "a.txt" don't. The
    // enabled flag plays no part here; callers ask IsConversionEnabled for that.
    bool NeedsConversion(const std::u16string& path) override {
        const std::u16string extension = extensionOf(path);
        if (convertEverything) {
            return true;
        }
        const bool audio = extension == u".flac" || extension == u".wav" || extension == u".ogg" ||
                           extension == u".mp3" || extension == u".wma";
        return audio && extension != GetExtension(fileType);
    }
    void Save() override {}
    void Load() override {}
    // Adds to the caller's list without clearing it, as GetSampleRates does.
    void GetBitrates(std::vector<int32_t>& rates) override { rates.push_back(bitrate); }
    int32_t GetSampleRates(std::vector<int32_t>& rates) override {
        rates.push_back(sampleRate);
        return 1;
    }
    std::u16string GetFormatName(int32_t f) override { return f == 0 ? u"MP3" : u"WMA"; }
    std::u16string GetSampleRateText(int32_t) override { return {}; }
    std::u16string GetChannelsText(int32_t) override { return {}; }
    std::u16string GetBitrateText(int32_t) override { return {}; }
    std::u16string GetExtension(int32_t f) override {
        return f == 0 ? u".mp3" : f == 1 ? u".wma" : u"";
    }
    bool CheckMP3Codecs() override { return true; }
    int32_t GetConversionMode() override { return mode; }
    // Returns the previous mode, unlike the setters above, which answer whether something changed.
    int32_t SetConversionMode(int32_t m) override { return std::exchange(mode, m); }
    bool TakeChanged() override { return false; }
    void AddProblemFile(const std::u16string& path, int32_t code) override {
        problems.emplace_back(path, code);
    }
    int32_t GetProblemFileCount() override { return static_cast<int32_t>(problems.size()); }
    // An index outside the list gives an empty string.
    std::u16string GetProblemFile(int32_t i) override {
        return i >= 0 && i < GetProblemFileCount() ? problems[i].first : std::u16string();
    }
    void ClearProblemFiles() override { problems.clear(); }
    std::u16string GetFilterText() override { return {}; }
    std::u16string GetExtensionFilter() override { return {}; }
    std::u16string GetDialogTitle() override { return {}; }
    std::u16string GetDialogDescription() override { return {}; }
};

// Settings of the extended kind: normalisation and progress.
class TestSettingsEx final : public TestSettings, public vorx::IMultiFormatSettingsEx {
public:
    int32_t normalizeMode = 0;
    double normalizeValue = 89.0;

    // Takes values without a range check and answers true even when nothing changed, so a test can
    // pass on a level that a real converter refuses.
    bool SetNormalizeValue(double dB) override {
        normalizeValue = dB;
        return true;
    }
    double GetNormalizeValue() override { return normalizeValue; }
    int32_t SetNormalizeMode(int32_t m) override { return std::exchange(normalizeMode, m); }
    int32_t GetNormalizeMode() override { return normalizeMode; }
    void SetProgressHandler(vorx::IProgressHandler*) override {}
    // False lets the work go on; true would ask for it to be cancelled.
    bool OnProgress(double) override { return false; }
};

// Objects of the tests that count how many of them are alive.
struct SAlive {
    // Atomic, so that objects released on another thread are still counted correctly.
    std::atomic<int> converters{0};
    std::atomic<int> cdStreams{0};
    std::atomic<int> infos{0};
};

// A stream over bytes of its own; counts itself while alive.
class CountedBytes : public vorx::IReadStream {
public:
    // The object starts with one reference, which belongs to whoever called new; wrap it with
    // adopt, because share would add a second one and leak it. The counter is held by reference
    // and must outlive the stream.
    CountedBytes(std::vector<uint8_t> bytes, std::atomic<int>& alive)
        : m_bytes(std::move(bytes)), m_alive(alive) {
        ++m_alive;
    }
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override {
        const int32_t left = --m_count;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    // A hit hands the caller a reference that it must release. A miss leaves the out pointer
    // untouched.
    bool QueryInterface(int32_t id, void** out) override {
        if (id == vorx::kIdInterface || id == vorx::kIdReadStream) {
            *out = static_cast<vorx::IReadStream*>(this);
            AddRef();
            return true;
        }
        return false;
    }
    uint32_t Read(void* buffer, uint32_t length) override {
        // The position never passes the size, because Read and Skip both stop there, so the
        // subtraction can't wrap. At the end it gives 0 and nothing is copied.
        const uint32_t n =
            static_cast<uint32_t>(std::min<uint64_t>(length, m_bytes.size() - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    bool IsEnd() override { return m_position == m_bytes.size(); }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return m_position; }
    // A short read fails but still uses up the bytes it got, whereas Skip moves either the full
    // length or not at all.
    bool ReadExact(void* buffer, uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        if (m_position + length > m_bytes.size()) {
            return false;
        }
        m_position += length;
        return true;
    }
    uint64_t GetSize() override { return m_bytes.size(); }
    bool Rewind() override {
        m_position = 0;
        return true;
    }

protected:
    // Protected, so the object can't be deleted or put on the stack from outside and goes away
    // through Release.
    virtual ~CountedBytes() { --m_alive; }

private:
    std::vector<uint8_t> m_bytes;
    std::atomic<int>& m_alive;
    int32_t m_count = 1;
    size_t m_position = 0;
};

// What a converter's Init was given.
struct SInitCall {
    // Init fills this struct by position. Several neighbouring fields share a type, so reordering
    // them would still compile but record the values under the wrong names.
    int32_t mode = 0, rate = 0, channels = 0, bitrate = 0;
    bool vbr = true;
    double quality = -5.0, normalize = 0.0;
    // A copy, so it can be checked after the caller's map is gone. The two pointers below are
    // stored without a reference and serve for comparing identity.
    CTagMap tags;
    vorx::IInterface* feedback = nullptr;
    vorx::IProgressHandler* progress = nullptr;
};

// A converter that serves its bytes; answers 187 unless told not to; Init answers result.
class StandInConverter final : public ICDAudioStreamConverter {
public:
    // Keeps a reference to the source although it never reads from it, so the CD stream stays
    // alive at least as long as the converter, as it would with one that reads it. The counters
    // and the call list belong to the caller and must outlive this object.
    StandInConverter(std::vector<uint8_t> bytes, vorx::IReadStream* source, SAlive& alive,
                     int32_t result, bool answers187, std::vector<SInitCall>& calls)
        : m_bytes(Ref<CountedBytes>::adopt(new CountedBytes(std::move(bytes), m_ownAlive))),
          m_source(Ref<vorx::IReadStream>::share(source)),
          m_alive(alive),
          m_result(result),
          m_answers187(answers187),
          m_calls(calls) {
        ++m_alive.converters;
    }
    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override {
        const int32_t left = --m_count;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    // With m_answers187 off, just the converter's own id is refused; the stream ids still succeed,
    // so a caller sees a plain stream.
    bool QueryInterface(int32_t id, void** out) override {
        if (id == vorx::kIdInterface || id == vorx::kIdReadStream ||
            id == vorx::kIdReadStreamBase || (id == kIdCDAudioStreamConverter && m_answers187)) {
            *out = static_cast<ICDAudioStreamConverter*>(this);
            AddRef();
            return true;
        }
        return false;
    }
    uint32_t Read(void* b, uint32_t n) override { return m_bytes->Read(b, n); }
    bool IsEnd() override { return m_bytes->IsEnd(); }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return m_bytes->GetPosition(); }
    bool ReadExact(void* b, uint32_t n) override { return m_bytes->ReadExact(b, n); }
    bool Skip(uint32_t n) override { return m_bytes->Skip(n); }
    uint64_t GetSize() override { return m_bytes->GetSize(); }
    bool Rewind() override { return m_bytes->Rewind(); }
    int32_t Init(int32_t mode, int32_t rate, int32_t channels, bool vbr, double quality,
                 int32_t bitrate, double normalize, const CTagMap* tags, vorx::IInterface* feedback,
                 vorx::IProgressHandler* progress) override {
        // Recorded before the result is returned, so failing calls are logged too. Null tags are
        // stored as an empty map and look the same as empty ones afterwards.
        m_calls.push_back(SInitCall{mode, rate, channels, bitrate, vbr, quality, normalize,
                                    tags ? *tags : CTagMap(), feedback, progress});
        return m_result;
    }

private:
    ~StandInConverter() override { --m_alive.converters; }
    // Must stay declared before m_bytes: the byte stream raises this counter in its constructor
    // and lowers it in its destructor, and members are built in order of declaration and destroyed
    // in reverse. It also keeps these bytes out of the bed's counts.
    std::atomic<int> m_ownAlive{0};
    Ref<CountedBytes> m_bytes;
    Ref<vorx::IReadStream> m_source;
    SAlive& m_alive;
    int32_t m_result;
    bool m_answers187;
    std::vector<SInitCall>& m_calls;
    int32_t m_count = 1;
};

class StandInInfo final
    : public vorx::CInterface_Impl<vorx::IMediaSourceInfo, vorx::kIdMediaSourceInfo> {
public:
    StandInInfo(double seconds, std::atomic<int>& alive) : m_seconds(seconds), m_alive(alive) {
        ++m_alive;
    }
    int32_t GetSampleRate() override { return 44100; }
    int32_t GetChannelCount() override { return 2; }
    // The length set for this file name; the rate and channel count are fixed to CD audio.
    double GetPlayingTime() override { return m_seconds; }

private:
    ~StandInInfo() override { --m_alive; }
    double m_seconds;
    std::atomic<int>& m_alive;
};

// The engine's manager with the stand-ins: playing times by file name (a name without one has
// no media information), CD audio for every source unless switched off, and the converters the
// makers hand out (which kind was made is recorded).
struct ConversionBed {
    Ref<vorx::IManager> manager;
    SAlive alive;
    // Keyed by the bare file name, the part of the url after its last slash.
    std::map<std::u16string, double> seconds;
    bool cdAudio = true;
    bool makesConverters = true;
    bool answers187 = true;
    // Read when a converter is made, so a change affects later converters and not those already
    // handed out. The same holds for answers187 and converted, which is copied into each one.
    int32_t initResult = kConverterReady;
    std::vector<uint8_t> converted = std::vector<uint8_t>(3000, 0x5A);
    // Notes each request by kind, even when makesConverters is off and the maker returns an empty
    // Ref.
    std::vector<std::string> made;
    std::vector<SInitCall> calls;
    // Shared, so a stream may hold the services longer than the bed lives, but the lambdas inside
    // capture the bed and must not be called after that.
    std::shared_ptr<SAudioConversionServices> services =
        std::make_shared<SAudioConversionServices>();

    ConversionBed() {
        vorx::engine::install();
        manager = Ref<vorx::IManager>(vorx::engine::makeCurrentManager(nullptr));
        services->manager = manager;
        services->mediaInfo = [this](vorx::IString* url) -> Ref<vorx::IMediaSourceInfo> {
            const std::u16string text = url->GetWideText();
            const auto found = seconds.find(text.substr(text.find_last_of(u'/') + 1));
            if (found == seconds.end()) {
                return {};
            }
            return Ref<vorx::IMediaSourceInfo>::adopt(new StandInInfo(found->second, alive.infos));
        };
        services->openCDAudio = [this](vorx::IString*, int32_t) -> Ref<vorx::IReadStream> {
            if (!cdAudio) {
                return {};
            }
            // A new stream of 17640 zero bytes for each call, a tenth of a second of silence at
            // 176400 bytes a second.
            return Ref<vorx::IReadStream>::adopt(
                new CountedBytes(std::vector<uint8_t>(176400 / 10), alive.cdStreams));
        };
        // The four makers below each hold a copy of this lambda; the copies share the bed through
        // this, so they write to the same lists.
        const auto maker = [this](const char* kind, vorx::IReadStream* source) {
            made.push_back(kind);
            return makesConverters ? Ref<ICDAudioStreamConverter>::adopt(new StandInConverter(
                                         converted, source, alive, initResult, answers187, calls))
                                   : Ref<ICDAudioStreamConverter>();
        };
        services->makers.mp3 = [maker](const SConverterServices&, vorx::IReadStream* s, double) {
            return maker("mp3", s);
        };
        services->makers.wma = [maker](const SConverterServices&, vorx::IReadStream* s,
                                       const std::u16string&) { return maker("wma", s); };
        services->makers.mp3Ex = [maker](const SConverterServices&, vorx::IReadStream* s,
                                         const std::u16string&,
                                         uint32_t) { return maker("mp3Ex", s); };
        services->makers.wmaEx = [maker](const SConverterServices&, vorx::IReadStream* s,
                                         const std::u16string&,
                                         uint32_t) { return maker("wmaEx", s); };
    }

    // Nothing the stand-ins made is alive any more.
    bool allReleased() const {
        // Holds once the test has dropped its own references too; a stream that still keeps a
        // converter also keeps that converter's source alive.
        return alive.converters == 0 && alive.cdStreams == 0 && alive.infos == 0;
    }

    Ref<vorx::IString> urlOf(const std::filesystem::path& path) const {
        const std::string text = vorx::engine::fileLocatorOf(path.string());
        return Ref<vorx::IString>::adopt(vorx::makeNarrowText(text.c_str(), -1));
    }
    Ref<vorx::IReadStreamLocator> locatorOf(const std::filesystem::path& path) const {
        // The url's Ref is a temporary that lives until the end of this statement, so the pointer
        // is valid throughout the call.
        return Ref<vorx::IReadStreamLocator>::adopt(manager->CreateSourceNode(urlOf(path).get()));
    }
};

// A temporary folder removed at the end of the test.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp replaces the six X characters in place to make a unique name, so it needs a
        // writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "twconvXXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code doesn't throw for file system errors, which matters in a
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }
    // The name may contain folders: "a/b.flac" creates the folder a first. An existing file is
    // overwritten.
    std::filesystem::path file(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories((path / name).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the content is
        // written out before the path is returned.
        std::ofstream(path / name, std::ios::binary) << content;
        return path / name;
    }
};

// Everything a stream delivers from where it stands.
inline std::vector<uint8_t> readAll(vorx::IReadStream& stream) {
    std::vector<uint8_t> bytes;
    // 1021 isn't a multiple of the 4-byte stereo frame, so reads end in the middle of frames. The
    // bed's 3000 bytes arrive as 1021, 1021 and 958, and the next read returns 0 and ends the
    // loop.
    std::vector<uint8_t> buffer(1021);
    while (const uint32_t n = stream.Read(buffer.data(), static_cast<uint32_t>(buffer.size()))) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
    return bytes;
}

}  // namespace convtest
