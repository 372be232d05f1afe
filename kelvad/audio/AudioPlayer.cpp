#include "kelvad/audio/AudioPlayer.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "kelvad/support/SessionReport.h"
#include "kuv2/SampleRateConverter.h"
#include "vanto/media/AudioDevice.h"

namespace {

// CD audio: what the engine's stream gives.
constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kChannels = 2;
constexpr std::int32_t kBytesPerSample = 2;
constexpr std::int32_t kFrameBytes = kChannels * kBytesPerSample;

// Stops and closes the opened device on every way out of the playback, a failure included.
class CDeviceSession {
public:
    explicit CDeviceSession(vanto::media::IAudioOutDevice& device) : m_device(device) {}
    ~CDeviceSession() {
        try {
            m_device.stop();
            m_device.close();
        } catch (...) {
            // The playback ends either way; nothing is reported.
        }
    }
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

private:
    vanto::media::IAudioOutDevice& m_device;
};

}  // namespace

CAudioPlayer::CAudioPlayer(CSessionReport& report, StreamSource streams, DeviceSource devices)
    : m_report(report), m_streams(std::move(streams)), m_devices(std::move(devices)) {}

CAudioPlayer::~CAudioPlayer() {
    stop();
}

void CAudioPlayer::playFile(const vanto::String& path) {
    if (m_thread) {
        stop();
    }
    m_stopRequested = false;
    m_path = path.toStdString();
    std::error_code error;
    if (!std::filesystem::exists(m_path, error)) {
        m_report.AddLog("CAudioPlayer::playFile - file not found '" + m_path + "'");
        return;
    }
    m_thread = vanto::getThreadManager()->createThread(
        vanto::MethodCallback{vanto::PFrail<vanto::IBase>(), [this] { Play(); }});
    try {
        m_thread->setPriority(kThreadPriority);
    } catch (...) {
        // A thread that ended at once has no priority left to set.
    }
}

void CAudioPlayer::stop() {
    m_stopRequested = true;
    if (m_thread) {
        m_thread->join(0);
        m_thread = nullptr;
    }
}

void CAudioPlayer::Play() {
    try {
        const vanto::P<vanto::media::IAudioOutDevice> device = m_devices ? m_devices() : nullptr;
        if (device) {
            Feed(*device);
        }
    } catch (...) {
        // The playback ends early; nothing is reported.
    }
    m_stopRequested = false;
}

void CAudioPlayer::Feed(vanto::media::IAudioOutDevice& device) {
    const vanto::P<vanto::media::CAudioFormat> wanted =
        device.findFormat(kRate, kBytesPerSample, kChannels);
    if (!wanted) {
        return;
    }
    device.open(wanted.get());
    const CDeviceSession session(device);
    // The converter makes what the device took: a device may open with a format of its own.
    vanto::P<vanto::media::CAudioFormat> taken = device.getFormat();
    if (!taken) {
        taken = wanted;
    }
    const auto converter = kuv2::samplerateconverter::createSampleRateConverter(
        kRate, kChannels, kBytesPerSample, taken->getSampleRate(), taken->getChannels(),
        taken->getBytesPerSample());
    const vorx::Ref<vorx::IReadStream> stream = m_streams ? m_streams(m_path) : nullptr;
    if (!stream) {
        return;
    }
    stream->Rewind();
    // One Read asks for up to what is left of the budget; the bytes of a frame that a read cut
    // wait at the block's start for the rest of their frame, so the converter only ever sees
    // whole frames.
    std::vector<std::uint8_t> block(kPlayedBytes, 0);
    std::int64_t budget = kPlayedBytes;
    std::uint32_t held = 0;
    while (budget > 0 && !m_stopRequested) {
        const auto wantedBytes = static_cast<std::uint32_t>(budget);
        const std::uint32_t read = stream->Read(block.data() + held, wantedBytes);
        if (read < 1) {
            break;
        }
        budget -= read;
        const std::uint32_t available = held + read;
        const std::uint32_t whole = available - available % kFrameBytes;
        if (whole > 0) {
            if (const auto chunk =
                    converter->convert(block.data(), static_cast<std::int32_t>(whole), -1)) {
                if (chunk->getSize() > 0) {
                    device.write(chunk->getData(), chunk->getSize());
                }
            }
        }
        held = available - whole;
        std::memmove(block.data(), block.data() + whole, held);
    }
    if (m_stopRequested) {
        return;
    }
    device.play();
    // The device's queue drains while this thread waits alertably (the silent device's timer
    // runs inside the wait).
    while (!m_stopRequested && device.getBufferedBytes() > 0) {
        vanto::getThreadManager()->yield(true);
    }
}
