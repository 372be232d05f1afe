#pragma once
// What the cached converter tests share: a CD-audio source in memory that counts its passes
// and can fail or stall, a temporary-file container in a scratch folder, a recording progress
// handler and the files the container holds.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kelvad/audio/CDAudioStreamConverter.h"
#include "kelvad/audio/tests/EncoderTestSupport.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TempFileContainer.h"

namespace cachedtest {

namespace stdfs = std::filesystem;

// CD audio from memory. Read delivers up to the asked count. failAt: the stream fails once
// that many bytes were delivered; stallAt: from there on it delivers nothing without ending.
class CMemoryCDAudioStream final
    : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    explicit CMemoryCDAudioStream(std::vector<std::int16_t> pcm) : m_pcm(std::move(pcm)) {}

    std::uint64_t failAt = UINT64_MAX;
    std::uint64_t stallAt = UINT64_MAX;
    // Bytes delivered over all passes.
    std::uint64_t delivered = 0;

    std::uint32_t Read(void* buffer, std::uint32_t length) override {
        if (m_failed) {
            return 0;
        }
        if (m_position >= failAt) {
            m_failed = true;
            return 0;
        }
        if (m_position >= stallAt) {
            return 0;
        }
        const std::uint64_t limit = std::min<std::uint64_t>({Size(), failAt, stallAt});
        const auto n = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(length, limit > m_position ? limit - m_position : 0));
        std::memcpy(buffer, reinterpret_cast<const std::uint8_t*>(m_pcm.data()) + m_position, n);
        m_position += n;
        delivered += n;
        return n;
    }
    bool IsEnd() override { return m_failed || m_position >= Size(); }
    bool HasFailed() override { return m_failed; }
    std::uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, std::uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(std::uint32_t length) override {
        std::vector<std::uint8_t> scratch(length);
        return ReadExact(scratch.data(), length);
    }
    std::uint64_t GetSize() override { return Size(); }
    bool Rewind() override {
        m_position = 0;
        m_failed = false;
        return true;
    }

private:
    std::uint64_t Size() const { return m_pcm.size() * 2; }
    std::vector<std::int16_t> m_pcm;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

class CRecordingProgress : public vorx::IProgressHandler {
public:
    bool OnProgress(double fraction) override {
        values.push_back(fraction);
        return cancelAt >= 0 && static_cast<int>(values.size()) > cancelAt;
    }
    std::vector<double> values;
    // Answers true from the call after this many calls (-1: never).
    int cancelAt = -1;
};

// CD audio of the given seconds (the writer tests' music).
inline std::vector<std::int16_t> cdAudio(double seconds, std::uint32_t seed = 1) {
    return writertest::musicPcm(44100, 2, static_cast<std::int64_t>(seconds * 44100), seed);
}

class CachedConverterTest : public encodertest::EncoderTest {
protected:
    void SetUp() override {
        EncoderTest::SetUp();
        files = vanto::newObject<CTempFileContainer>([] { return vanto::P<vanto::IValueStore>(); });
        files->SetTempFolder(encodertest::widePath(dir));
        report.Init();
        services.tempFiles = files;
        services.report = &report;
    }

    vorx::Ref<CMemoryCDAudioStream> source(std::vector<std::int16_t> pcm) {
        return vorx::Ref<CMemoryCDAudioStream>::adopt(new CMemoryCDAudioStream(std::move(pcm)));
    }

    // The files in the scratch folder.
    std::vector<stdfs::path> containerFiles() const {
        std::vector<stdfs::path> found;
        for (const auto& entry : stdfs::directory_iterator(dir)) {
            found.push_back(entry.path());
        }
        return found;
    }

    // What a converter serves, read to its end.
    static std::vector<std::uint8_t> readAll(vorx::IReadStream& stream) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetSize()));
        const std::uint32_t got =
            stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        bytes.resize(got);
        return bytes;
    }

    vanto::P<CTempFileContainer> files;
    CSessionReport report;
    SConverterServices services;
};

}  // namespace cachedtest
