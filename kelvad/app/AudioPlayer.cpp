/*
 * Plays the opening stretch of a sound file on a thread of its own. playFile ends the previous
 * playback, checks that the file exists and starts Play, which needs a device, a format and a
 * converter before it opens anything. Audio then goes block by block from the stream through the
 * converter to the device. The threads share m_stopRequested: stop sets it and joins, Play polls
 * it in both of its loops.
 */
#include "kelvad/app/AudioPlayer.h"

#include <filesystem>
#include <vector>

#include "kelvad/support/SessionReport.h"
#include "kuv2/SampleRateConverter.h"
#include "vanto/core/Thread.h"
#include "vanto/media/AudioDevice.h"

namespace {

// CD audio: what the engine's stream gives.
constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kChannels = 2;
constexpr std::int32_t kBytesPerSample = 2;

}  // namespace

CAudioPlayer::CAudioPlayer(CSessionReport& report, StreamSource streams, DeviceSource devices)
    : m_report(report), m_streams(std::move(streams)), m_devices(std::move(devices)) {}

CAudioPlayer::~CAudioPlayer() {
    stop();
}

void CAudioPlayer::playFile(const vanto::String& path) {
    // A playback that ended by itself still leaves a joinable thread, and assigning to m_thread
    // without joining it first would terminate the program.
    if (m_thread.joinable()) {
        stop();
    }
    // stop sets the flag even when no thread runs; left set, it would end the new playback before
    // its first read.
    m_stopRequested = false;
    const std::string file = path.toStdString();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        m_report.AddLog("CAudioPlayer::playFile - file not found '" + file + "'");
        return;
    }
    m_thread = std::thread([this, file] { Play(file); });
}

void CAudioPlayer::stop() {
    m_stopRequested = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CAudioPlayer::Play(const std::string& path) {
    try {
        const vanto::P<vanto::media::IAudioOutDevice> device = m_devices ? m_devices() : nullptr;
        if (!device) {
            m_stopRequested = false;
            return;
        }
        const auto format = device->findFormat(kRate, kBytesPerSample, kChannels);
        if (!format) {
            m_stopRequested = false;
            return;
        }
        const auto converter = kuv2::samplerateconverter::createSampleRateConverter(
            kRate, kChannels, kBytesPerSample, format->getSampleRate(), format->getChannels(),
            format->getBytesPerSample());
        device->open(format.get());
        const vorx::Ref<vorx::IReadStream> stream = m_streams ? m_streams(path) : nullptr;
        if (stream) {
            stream->Rewind();
            std::vector<std::uint8_t> block(kPlayedBytes, 0);
            // The budget counts source bytes, before conversion: 44,100 x 2 x 2 = 176,400 bytes
            // per second, so 3,528,000 bytes last 20 seconds. The block is just as large, so one
            // full read ends the loop.
            std::int64_t budget = kPlayedBytes;
            while (budget > 0 && !m_stopRequested) {
                const std::uint32_t read =
                    stream->Read(block.data(), static_cast<std::uint32_t>(block.size()));
                if (read < 1) {
                    break;
                }
                budget -= read;
                // The converter may give no chunk for a block; the bytes read still count against
                // the budget.
                if (const auto chunk =
                        converter->convert(block.data(), static_cast<std::int32_t>(read), -1)) {
                    device->write(chunk->getData(), chunk->getSize());
                }
            }
            device->play();
            // The device's queue drains while this thread waits alertably (its timers run).
            while (!m_stopRequested && device->getBufferedBytes() > 0) {
                vanto::getThreadManager()->yield(true);
            }
            device->stop();
        }
        device->close();
    } catch (...) {
        // The playback ends early; nothing is reported.
    }
    m_stopRequested = false;
}
