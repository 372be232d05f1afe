#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CSessionReport;
namespace vanto::media {
class IAudioOutDevice;
}

// Plays the beginning of a sound file on the audio output in the background (the sound at the
// end of a write). The application owns one, made on first use. The caller's thread; playback
// runs on the player's own thread.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;

    // Stops a running playback first; a missing file plays nothing.
    virtual void playFile(const vanto::String& path) = 0;
    virtual void stop() = 0;
};

// The player: the file is decoded by the engine into CD audio, converted to the format the
// output device opened with and played, at most its first 20 seconds (3,528,000 bytes of CD
// audio, exactly: a read never asks for more than is left of that budget). The device is
// asked for its format nearest to CD audio (44,100 Hz, 2 channels, 16 bits). A missing file
// writes "CAudioPlayer::playFile - file not found '%s'" into the run report and starts
// nothing; every failure during playback ends it early, silently, with the device closed.
//
// playFile and stop are called from one thread (the GUI thread); the playback thread (below
// normal priority) only feeds the device and polls the stop flag before every read and every
// step of its wait for the device. The destructor stops and waits.
class CAudioPlayer : public IAudioPlayer {
public:
    // The CD audio of a file (none when the engine cannot decode it).
    using StreamSource = std::function<vorx::Ref<vorx::IReadStream>(const std::string& path)>;
    // The output device to play on.
    using DeviceSource = std::function<vanto::P<vanto::media::IAudioOutDevice>()>;

    static constexpr std::int32_t kPlayedBytes = 3528000;
    // The thread manager's level "below normal".
    static constexpr std::int32_t kThreadPriority = 2;

    CAudioPlayer(CSessionReport& report, StreamSource streams, DeviceSource devices);
    ~CAudioPlayer() override;
    CAudioPlayer(const CAudioPlayer&) = delete;
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;

    void playFile(const vanto::String& path) override;
    // Ends the feeding before its next read and the waiting for the device at its next step;
    // returns when the playback thread has ended.
    void stop() override;

private:
    // The playback thread's routine.
    void Play();
    void Feed(vanto::media::IAudioOutDevice& device);

    CSessionReport& m_report;
    StreamSource m_streams;
    DeviceSource m_devices;
    // Set by the caller's side, cleared by the playback thread at its end.
    std::atomic<bool> m_stopRequested{false};
    // The running or ended playback thread; only the caller's side touches it.
    vanto::P<vanto::IThread> m_thread;
    // The file being played; written only while no playback thread runs.
    std::string m_path;
};
