#pragma once
// The ripping thread over the engine's audio disc of a CD in the fake drive: the disc's
// audio (music-like PCM, a few seconds), the rip settings bound to it with an output folder of
// the test's own, and a thread host that records progress, questions and report entries and
// answers the questions as the test says.

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipEncoders.h"
#include "kelvad/rip/RipThread.h"
#include "kelvad/rip/tests/RipFileBytes.h"
#include "kelvad/rip/tests/RipTestSupport.h"
#include "kelvad/support/SessionReport.h"
#include "kuv2/writers/tests/WriterTestSupport.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/engine/AudioDisc.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace riptest {

namespace stdfs = std::filesystem;

inline constexpr std::size_t kFrameBytes = 2352;

inline std::u16string wide(const stdfs::path& path) {
    const std::string text = path.string();
    return {text.begin(), text.end()};
}

inline stdfs::path pathOf(const std::u16string& text) {
    return stdfs::path(narrow(text));
}

// Records and answers; every call from the ripping thread.
class CRecordingThreadHost : public IRipThreadHost {
public:
    explicit CRecordingThreadHost(vorx::IManager* manager) : m_manager(manager) {}

    vorx::Ref<vorx::IBufferedReader> CreateReader(vorx::IReadStream* stream) override {
        if (noReader) {
            return {};
        }
        return vorx::Ref<vorx::IBufferedReader>::adopt(m_manager->CreateBufferedReader(stream));
    }
    std::unique_ptr<IAudioSink> CreateEncoder(std::int32_t format) override {
        std::unique_ptr<IAudioSink> encoder = makeRipEncoder(format);
        return wrapEncoder ? wrapEncoder(std::move(encoder)) : std::move(encoder);
    }
    void OnProgress(std::int32_t percent) override {
        const std::lock_guard guard(m_lock);
        progress.push_back(percent);
    }
    void Ask(const std::shared_ptr<CRipQuestion>& question) override {
        {
            const std::lock_guard guard(m_lock);
            questions.push_back(question);
        }
        m_asked.notify_all();
        if (answer) {
            answer(*question);
        }
    }
    void ReportWriteError(const SRipWriteError& error) override {
        reportRipWriteError(report, error);
        const std::lock_guard guard(m_lock);
        writeErrors.push_back(error);
    }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
    // Waits up to ten seconds for the count of questions.
    bool WaitForQuestions(std::size_t count) {
        std::unique_lock guard(m_lock);
        return m_asked.wait_for(guard, std::chrono::seconds(10),
                                [&] { return questions.size() >= count; });
    }
    std::vector<std::int32_t> Progress() {
        const std::lock_guard guard(m_lock);
        return progress;
    }

    // Answers on the ripping thread; none: the test answers (or stops).
    std::function<void(CRipQuestion&)> answer;
    std::function<std::unique_ptr<IAudioSink>(std::unique_ptr<IAudioSink>)> wrapEncoder;
    bool noReader = false;
    CSessionReport report;
    std::vector<std::shared_ptr<CRipQuestion>> questions;
    std::vector<SRipWriteError> writeErrors;
    std::vector<std::int32_t> progress;

private:
    vorx::IManager* m_manager;
    std::mutex m_lock;
    std::condition_variable m_asked;
};

// An encoder that asks the hook before each block (counting from 0) whether the block may be
// written; a refused one fails as a full disk does: the file it began is removed, as encoders
// do.
class CHookedEncoder : public IAudioSink {
public:
    CHookedEncoder(std::unique_ptr<IAudioSink> inner, std::function<bool(int)> hook)
        : m_inner(std::move(inner)), m_hook(std::move(hook)) {}
    bool Open(const std::u16string& path, int sampleRate, int channels, bool wma, double quality,
              int bitRate, const CTagMap* tags) override {
        return m_inner->Open(path, sampleRate, channels, wma, quality, bitRate, tags);
    }
    bool Write(const void* samples, int frames) override {
        if (m_failed || !m_hook(m_blocks++)) {
            m_failed = true;
            m_inner->Abort();
            return false;
        }
        return m_inner->Write(samples, frames);
    }
    bool Close() override { return !m_failed && m_inner->Close(); }
    void Abort() override { m_inner->Abort(); }

private:
    std::unique_ptr<IAudioSink> m_inner;
    std::function<bool(int)> m_hook;
    int m_blocks = 0;
    bool m_failed = false;
};

class RipThreadFixture : public FakeDriveFixture {
protected:
    void SetUp() override {
        FakeDriveFixture::SetUp();
        m_out = m_folder / "Music";
        host = std::make_shared<CTestRipHost>();
        host->musicFolder = wide(m_out) + u"/";
        context = std::make_unique<CRipAudioContext>(host);
        threadHost = std::make_unique<CRecordingThreadHost>(m_engine.get());
        threadHost->report.Init();
    }
    void TearDown() override {
        context.reset();
        m_audio.reset();
        FakeDriveFixture::TearDown();
    }

    // A pressed audio CD of tracks of the lengths (blocks) in the fake drive, its audio
    // music-like PCM; the rip settings are bound to it, WAV into the output folder.
    void InsertCd(const std::vector<std::uint32_t>& lengths) {
        std::uint32_t blocks = 0;
        for (const std::uint32_t length : lengths) {
            blocks += length;
        }
        const std::vector<std::int16_t> pcm = writertest::musicPcm(44100, 2, blocks * 588);
        bin.assign(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
        const auto drive =
            attachDrive(platform::scsi::fake::FakeDisc::audioCd(lengths), FakeDriveKind::cdWriter);
        m_fake.writeRawBlocks(
            0, std::span(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size()));
        const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        m_audio = vorx::Ref<vorx::IAudioDisc>::adopt(
            vorx::engine::CAudioDisc_Impl::create(disc.get(), m_engine.get()));
        ASSERT_TRUE(m_audio);
        context->SetDisc(m_audio.get());
        context->SetOutputPath(wide(m_out) + u"/");
        context->SetFormat(kRipFormatWav);
        std::uint32_t start = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            starts.push_back(start);
            start += lengths[i];
        }
        m_lengths = lengths;
    }
    // The image's bytes of track index.
    std::string TrackBytes(std::size_t index) const {
        return bin.substr(starts[index] * kFrameBytes, m_lengths[index] * kFrameBytes);
    }
    stdfs::path OutputFile(std::int32_t index) const {
        return pathOf(context->GetOutputFolder() + context->GetOutputFileName(index) +
                      CRipAudioContext::GetFormatExtension(context->GetEffectiveFormat()));
    }
    // Runs the rip on its thread and waits for its end.
    bool Rip() {
        CRipThread thread(*context, *threadHost);
        const bool result = thread.Run();
        errorText = narrow(thread.GetErrorText());
        playlist = thread.GetPlaylistPath();
        return result;
    }

    std::shared_ptr<CTestRipHost> host;
    std::unique_ptr<CRipAudioContext> context;
    std::unique_ptr<CRecordingThreadHost> threadHost;
    std::string bin;
    std::vector<std::uint32_t> starts;
    std::string errorText;
    std::u16string playlist;
    stdfs::path m_out;

private:
    vorx::Ref<vorx::IAudioDisc> m_audio;
    std::vector<std::uint32_t> m_lengths;
};

}  // namespace riptest
