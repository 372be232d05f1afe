#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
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

// The player: the file is decoded by the engine into CD audio, converted to the output
// device's nearest format and played, at most its first 20 seconds (3,528,000 bytes). A missing
// file writes "CAudioPlayer::playFile - file not found '%s'" into the run report and starts
// nothing; every failure during playback ends it early, silently.
//
// Owns its playback thread; playFile and stop are called from one thread (the GUI thread), the
// playback thread only feeds the device. The destructor stops and waits.
class CAudioPlayer : public IAudioPlayer {
public:
    // The CD audio of a file (none when the engine cannot decode it).
    using StreamSource = std::function<vorx::Ref<vorx::IReadStream>(const std::string& path)>;
    // The output device to play on.
    using DeviceSource = std::function<vanto::P<vanto::media::IAudioOutDevice>()>;

    static constexpr std::int32_t kPlayedBytes = 3528000;

    CAudioPlayer(CSessionReport& report, StreamSource streams, DeviceSource devices);
    ~CAudioPlayer() override;
    CAudioPlayer(const CAudioPlayer&) = delete;
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;

    void playFile(const vanto::String& path) override;
    // Ends the feeding before its next read and the waiting for the device at its next step;
    // returns when the playback thread has ended.
    void stop() override;

private:
    void Play(const std::string& path);

    CSessionReport& m_report;
    StreamSource m_streams;
    DeviceSource m_devices;
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};
