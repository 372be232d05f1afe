/*
 * Builds media from arithmetic, so that both sides of a process boundary can compute the same
 * expected bytes. A plug-in checks the extension of the URI and makes a CTestSource or a
 * CTestFormat, each holding its own copy of the parameters. The source turns its chunk and picture
 * counters into data through chunkBytes and pictureBytes, which tests can call directly to
 * compare; the format writes the chunks it receives unchanged to a file. Certain file names make
 * the source fail on purpose. registerTestPlugins enters one plug-in class under three names.
 */
#include "TestPlugins.h"

#include <signal.h>

#include <fstream>
#include <string>

#include "kuv2/AudioChunk.h"
#include "kuv2/Format.h"
#include "kuv2/KUVError.h"
#include "kuv2/Pictures.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/Source.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/System.h"

namespace kuv2::testplugins {

using namespace kuv2::common;
using vanto::P;
using vanto::String;

// Frames are numbered through the whole stream, so chunk 1 starts at n = 441 and a swapped or
// repeated chunk differs from the expected one. Each frame is left then right, low byte first,
// which makes 441 * 4 = 1764 bytes. For n = 1, left is 37 - 32768 = -32731 (bytes 25 80 in hex)
// and right is -11 (f5 ff).
std::vector<std::uint8_t> chunkBytes(std::int32_t index) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t frame = 0; frame < kFramesPerChunk; ++frame) {
        const std::int32_t n = index * kFramesPerChunk + frame;
        // The remainder lies in 0..65535 for the non-negative n used here, so the difference fits
        // 16 bits exactly.
        const auto left = static_cast<std::int16_t>((n * 37) % 65536 - 32768);
        // The minus applies before the remainder, which keeps its sign in C++: n = 4409 gives
        // -48499 % 30000 = -18499. The result stays in -29999..0 and fits 16 bits.
        const auto right = static_cast<std::int16_t>(-(n * 11) % 30000);
        for (const std::int16_t sample : {left, right}) {
            bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
        }
    }
    return bytes;
}

// Row by row, four bytes a pixel, 16 * 8 * 4 = 512 bytes in all. The column, the row and the index
// each mark a byte: index 2 at x = 3, y = 1 gives 50, 32, 80, 255. For indices 0 to 4 the largest
// value is 15 * 16 + 4 = 244, so nothing wraps.
std::vector<std::uint8_t> pictureBytes(std::int32_t index) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t y = 0; y < kPictureHeight; ++y) {
        for (std::int32_t x = 0; x < kPictureWidth; ++x) {
            bytes.push_back(static_cast<std::uint8_t>(x * 16 + index));
            bytes.push_back(static_cast<std::uint8_t>(y * 32));
            bytes.push_back(static_cast<std::uint8_t>(index * 40));
            bytes.push_back(255);
        }
    }
    return bytes;
}

namespace {

P<vanto::IMemoryBlock> blockOf(const std::vector<std::uint8_t>& bytes) {
    return vanto::newObject<vanto::CMemoryBlock>(static_cast<std::int32_t>(bytes.size()),
                                                 bytes.data());
}

// Sound and pictures have separate counters: reading one kind does not move the other, while
// skipToTime sets both.
class CTestSource : public IVideoSource, public IAudioSource, public vanto::CObject {
public:
    CTestSource(const P<vanto::IURI>& uri, const String& plugin, const SSourceParams& params)
        : m_uri(uri), m_plugin(plugin), m_params(params) {}

    bool isOpened() override { return m_open; }
    void open() override {
        // Raised before m_open changes, so isOpened stays false after the failure.
        if (m_uri->getFileName() == String(u"fail-open.tst")) {
            throw CKUVError(String(u"test source cannot open"));
        }
        m_open = true;
    }
    void close() override { m_open = false; }
    void skipToTime(double fTimestamp) override {
        // The chunk is the one that contains the time, the picture the nearest one. For 0.025 s,
        // frame 1102 / 441 gives chunk 2, and 0.025 / 0.04 + 0.5 = 1.125 gives picture 1.
        m_chunk = static_cast<std::int32_t>(fTimestamp * 44100.0) / kFramesPerChunk;
        m_picture = static_cast<std::int32_t>(fTimestamp / kPictureInterval + 0.5);
    }
    // Taken from the sound: 10 * 441 / 44100 = 0.1 s.
    double getDuration() override { return kChunkCount * kFramesPerChunk / 44100.0; }
    std::int32_t getBufferStatus() override { return 100; }
    // Both counters must have run out, so a caller that reads only one kind does not see the end
    // here.
    bool isEOF() override { return m_chunk >= kChunkCount && m_picture >= kPictureCount; }
    void setStartTime(double fStartTime) override { m_startTime = fStartTime; }
    double getStartTime() override { return m_startTime; }
    P<vanto::IURI> getURI() override { return m_uri; }
    String getPluginName() override { return m_plugin; }

    void setMaxSize(std::int32_t, std::int32_t) override {}
    std::int32_t getWidth() override { return kPictureWidth; }
    std::int32_t getHeight() override { return kPictureHeight; }
    double peekNextPictureTimestamp() override { return m_picture * kPictureInterval; }
    P<IKUVPicture> getNextPicture() override {
        if (m_picture >= kPictureCount) {
            return nullptr;
        }
        const std::int32_t index = m_picture++;
        // The temporary pointer lives to the end of the full expression, so the picture still
        // exists when the returned pointer is made from get().
        return P<IKUVPicture>(vanto::newObject<CRGBPicture>(nullptr, index * kPictureInterval,
                                                            blockOf(pictureBytes(index)),
                                                            kPictureWidth, kPictureHeight, false)
                                  .get());
    }
    std::int32_t getPixelAspectNum() override { return 1; }
    std::int32_t getPixelAspectDen() override { return 1; }
    double getFrameDuration() override { return kPictureInterval; }
    std::int32_t getFrameRateNum() override { return 25; }
    std::int32_t getFrameRateDen() override { return 1; }

    P<IAudioStreamInfos> getAudioStreamInfos() override { return nullptr; }
    void setAudioStream(std::int32_t) override {}
    P<audio::IAudioChunk> getNextAudioChunk() override {
        if (m_chunk >= kChunkCount) {
            return nullptr;
        }
        // Three chunks get through first, so the process dies in the middle of a stream. The test
        // is on the position, so a skip to chunk 3 leads to the same end at the next read.
        if (m_chunk == 3 && m_uri->getFileName() == String(u"crash-on-read.tst")) {
            ::raise(SIGSEGV);
        }
        const std::int32_t index = m_chunk++;
        return audio::newAudioChunk(index * kFramesPerChunk / 44100.0, blockOf(chunkBytes(index)));
    }
    // The four format getters echo the requested parameters, whereas chunkBytes makes 16-bit
    // stereo regardless of them.
    std::int32_t getSampleRate() override { return m_params.nSampleRate; }
    std::int32_t getChannelCount() override { return m_params.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_params.nBytesPerSample; }
    std::int32_t getChannelConfiguration() override { return m_params.nChannelConfiguration; }

private:
    P<vanto::IURI> m_uri;
    String m_plugin;
    SSourceParams m_params;
    bool m_open = false;
    double m_startTime = 0.0;
    std::int32_t m_chunk = 0;
    std::int32_t m_picture = 0;
};

// Raw PCM into the target file.
class CTestFormat : public IAudioFormat, public vanto::CObject {
public:
    CTestFormat(const P<vanto::IURI>& uri, const String& plugin, const SFormatParams& params)
        : m_uri(uri), m_plugin(plugin), m_params(params) {}

    bool isOpened() override { return m_file.is_open(); }
    void open() override {
        // An ofstream does not throw by default when it cannot open; the failure shows in isOpened
        // and as CKUVError from writeAudioChunk.
        m_file.open(vanto::getSystem()->getLocalPath(*m_uri, false).toStdString(),
                    std::ios::binary | std::ios::trunc);
    }
    void close() override { m_file.close(); }
    P<vanto::IURI> getURI() override { return m_uri; }
    String getPluginName() override { return m_plugin; }
    std::int64_t getEstimatedSizeBytes(double fDuration) override {
        // 44100 frames of 4 bytes are 176400 bytes a second, so 2.5 s give 441000.
        return static_cast<std::int64_t>(fDuration * 176400.0);
    }
    std::int32_t getSampleRate() override { return m_params.nSampleRate; }
    std::int32_t getChannelCount() override { return m_params.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_params.nBytesPerSample; }
    void setAudioQuality(double) override {}
    void setAudioBitRate(std::int32_t, std::int32_t, std::int32_t) override {}
    void writeAudioChunk(const P<audio::IAudioChunk>& chunk) override {
        if (!m_file.is_open()) {
            throw CKUVError(String(u"test format is not open"));
        }
        m_file.write(reinterpret_cast<const char*>(chunk->getData()), chunk->getSize());
        // Hands the bytes to the system after each chunk, so the file can be read before close and
        // keeps them if the process ends abruptly.
        m_file.flush();
    }

private:
    P<vanto::IURI> m_uri;
    String m_plugin;
    SFormatParams m_params;
    std::ofstream m_file;
};

class CTestPlugin : public IKUVPlugin, public vanto::CObject {
public:
    explicit CTestPlugin(const String& name) : m_name(name) {}

    String getPluginName() override { return m_name; }
    std::int32_t getValidTypes() override {
        return kTypeAudioSource | kTypeVideoSource | kTypeAudioFormat;
    }
    // The types are a mask and each matching group adds its extension: a source bit together with
    // the audio format bit lists both "tst" and "raw", and a mask with neither gives an empty
    // list, not null.
    P<IPluginExtensions> getValidExtensions(std::int32_t nTypes) override {
        const auto list = vanto::newObject<CPluginExtensions>();
        if (nTypes & (kTypeAudioSource | kTypeVideoSource)) {
            list->addExtension(String(u"tst"));
        }
        if (nTypes & kTypeAudioFormat) {
            list->addExtension(String(u"raw"));
        }
        return P<IPluginExtensions>(list.get());
    }
    P<ISource> tryCreateSource(const P<vanto::IURI>& uri, std::int32_t, bool,
                               const SSourceParams* pParams) override {
        // isExtension is asked with the dot, while getValidExtensions lists the name without it.
        // The requested types play no part; a null or foreign URI is declined with null.
        if (!uri || !uri->isExtension(String(u".tst"))) {
            return nullptr;
        }
        // CTestSource has two source bases, so the cast names IVideoSource as the way to ISource.
        return P<ISource>(static_cast<IVideoSource*>(
            vanto::newObject<CTestSource>(uri, m_name, copySourceParams(pParams)).get()));
    }
    P<IFormat> tryCreateFormat(const P<vanto::IURI>& uri, std::int32_t, bool,
                               const SFormatParams* pParams) override {
        if (!uri || !uri->isExtension(String(u".raw"))) {
            return nullptr;
        }
        return P<IFormat>(static_cast<IAudioFormat*>(
            vanto::newObject<CTestFormat>(uri, m_name, copyFormatParams(pParams)).get()));
    }
    P<vanto::IBase> createObject(const P<vanto::IURI>&, const SObjectParams*) override {
        return nullptr;
    }

private:
    String m_name;
};

// The name is a template argument because the table takes a plain function, which cannot carry
// one; each name gets a function of its own.
template <const char16_t* Name>
P<IKUVPlugin> createTestPlugin(const P<IKUVContext>&) {
    return P<IKUVPlugin>(vanto::newObject<CTestPlugin>(String(Name)).get());
}

// Named arrays are needed here: a string literal cannot be a template argument.
constexpr char16_t kTestName[] = u"kuv2_test";
constexpr char16_t kExitName[] = u"kuv2_test_exit";
constexpr char16_t kHangName[] = u"kuv2_test_hang";

}  // namespace

// The child program calls this before runSlaveProcess, so the names are in the table when its work
// starts.
void registerTestPlugins() {
    registerPluginLibrary(String(kTestName), &createTestPlugin<kTestName>);
    registerPluginLibrary(String(kExitName), &createTestPlugin<kExitName>);
    registerPluginLibrary(String(kHangName), &createTestPlugin<kHangName>);
}

}  // namespace kuv2::testplugins
