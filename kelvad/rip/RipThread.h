#pragma once
// The ripping thread: reads every selected track of the rip settings from their audio disc,
// converts it to the chosen sample rate and channel count, encodes it with the encoder of the
// effective format into the file the naming gives and, with a playlist type set, writes a
// playlist of the files. Window-free: progress, questions and the run report go through the
// host; the page answers the questions, a Stop ends the rip at the next block.
//
// What stays on disk: a file that could not be written or read completely is
// removed and not listed; a track without a stream or reader fails the rip, naming it; a
// file the user chose not to overwrite is never deleted, also when Stop comes next; a write
// error on any track (the last one too) ends the rip as a failure once the other tracks are
// done; tracks of no length count as done.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/audio/AudioSink.h"
#include "kelvad/rip/RipQuestion.h"
#include "kelvad/rip/RipReport.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CRipAudioContext;

// What the ripping thread asks of its surroundings; every call comes from the ripping thread.
class IRipThreadHost {
public:
    virtual ~IRipThreadHost() = default;
    // The engine manager's buffered reader over the stream; empty when there is none.
    virtual vorx::Ref<vorx::IBufferedReader> CreateReader(vorx::IReadStream* stream) = 0;
    // A new encoder of the effective format (makeRipEncoder by default).
    virtual std::unique_ptr<IAudioSink> CreateEncoder(std::int32_t format) = 0;
    // Progress of the whole rip in percent (the feedback sink's kind 5).
    virtual void OnProgress(std::int32_t percent) = 0;
    // Hands the question to the user; the thread then waits for its answer.
    virtual void Ask(const std::shared_ptr<CRipQuestion>& question) = 0;
    virtual void ReportWriteError(const SRipWriteError& error) = 0;
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
};

class CRipThread {
public:
    // Both must outlive the thread.
    CRipThread(const CRipAudioContext& context, IRipThreadHost& host);
    // Stops and joins a running thread.
    ~CRipThread();
    CRipThread(const CRipThread&) = delete;
    CRipThread& operator=(const CRipThread&) = delete;

    // Runs the rip on a thread of its own; done gets the result on that thread at its end.
    // A previous run has ended first.
    void Start(std::function<void(bool)> done);
    // The whole rip on the calling thread; true when every selected track was written.
    bool Run();
    // Asks the rip to stop after the block it is on; an open question is answered No.
    void Stop();
    bool IsStopRequested() const { return m_stop.load(); }
    // Blocks until the thread has ended.
    void Join();

    // After the end: the text of the error that ended the rip (empty after success).
    std::u16string GetErrorText() const;
    // The files written in this rip, in track order.
    std::vector<std::u16string> GetWrittenFiles() const;
    // The playlist written, empty when none.
    std::u16string GetPlaylistPath() const;

    static constexpr std::uint32_t kBlockBytes = 176400;

private:
    enum class ETrackEnd { done, skipped, writeFailed, readFailed, noStream, stopped, aborted };

    ETrackEnd RipTrack(std::int32_t index, bool isLast);
    // Asks and waits; Stop answers No.
    bool Ask(CRipQuestion::EKind kind, const std::u16string& text, const std::u16string& path);
    // Records the entry and asks whether to go on (OK only for the last track).
    bool ReportWriteError(const SRipWriteError& error, bool isLast);
    void ApplyReadSpeed();
    std::uint64_t CountTotalFrames() const;
    void AddProgress(std::uint64_t frames);
    void SetError(const std::u16string& text);
    std::u16string Text(const char16_t* key, const char16_t* english);

    const CRipAudioContext& m_context;
    IRipThreadHost& m_host;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::shared_ptr<CRipQuestion> m_question;
    std::u16string m_errorText;
    std::vector<std::u16string> m_written;
    std::vector<std::u16string> m_failedWrites;
    std::u16string m_playlistPath;
    std::vector<std::pair<std::u16string, std::u16string>> m_playlistItems;
    std::int32_t m_progressScale = 100;
    std::uint64_t m_total = 0;
    std::uint64_t m_done = 0;
    bool m_continueRip = true;
    // The number of the track that could not be read, as text.
    std::u16string m_failedTrack;
};
