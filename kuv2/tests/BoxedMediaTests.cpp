/*
 * Makes four short media files with command-line tools, then reads each one twice: through the
 * plug-in in this process, and through a CEncapsulatedSource that has the slave program do the
 * work. Both sources get the same file, type and parameters, and must agree in duration and in
 * output. readPcm and readPictures turn a source into strings for that comparison. The plug-ins
 * are installed and the slave's path is set before the first source is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ToolSupport.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/Casts.h"
#include "kuv2/Context.h"
#include "kuv2/EncapsulatedSource.h"
#include "kuv2/Picture.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/SlaveHandler.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"
#include "vanto/core/System.h"

// The shipped kuv2_slave with the real plug-ins: a file read through the child gives the same
// PCM and pictures as the same plug-in in this process.
namespace kuv2::common {
namespace {

using vanto::newObject;
using vanto::P;
using vanto::String;

P<vanto::IURI> fileUri(const std::string& path) {
    return vanto::getSystem()->getUriFromPath(String::fromUTF8Bytes(path));
}

// Both readings use these values, so any conversion is the same on each side. They make 176400
// bytes a second.
SSourceParams cdAudio() {
    SSourceParams params;
    params.nSampleRate = 44100;
    params.nChannelCount = 2;
    params.nBytesPerSample = 2;
    params.nChannelConfiguration = -1;
    return params;
}

// Reads until the source gives a null chunk, which uses the source up. The string is a plain byte
// container; append takes a length, so zero bytes are kept.
std::string readPcm(IAudioSource& source) {
    std::string pcm;
    for (P<audio::IAudioChunk> chunk; (chunk = source.getNextAudioChunk());) {
        pcm.append(reinterpret_cast<const char*>(chunk->getData()),
                   static_cast<std::size_t>(chunk->getSize()));
    }
    return pcm;
}

// Type, size, time and the whole picture's own bytes of each picture.
std::vector<std::string> readPictures(IVideoSource& source) {
    std::vector<std::string> pictures;
    for (P<IKUVPicture> picture; (picture = source.getNextPicture());) {
        const P<vanto::IMemoryBlock> plane =
            picture->getImagePlane(0, 0, 0, picture->getWidth(), picture->getHeight());
        // Each entry is a short text followed by the raw bytes. std::to_string writes six
        // decimals, so times are compared to the microsecond.
        pictures.push_back(
            std::to_string(picture->getType()) + " " + std::to_string(picture->getWidth()) + "x" +
            std::to_string(picture->getHeight()) + " @" + std::to_string(picture->getTime()) + " " +
            std::string(reinterpret_cast<const char*>(plane->getData()),
                        static_cast<std::size_t>(plane->getSize())));
    }
    return pictures;
}

TEST(BoxedMedia, RealPluginsGiveTheSameOutputThroughTheChild) {
    // The test makes its own files, so a missing tool skips it instead of failing.
    for (const char* tool : {"sox", "flac", "lame", "ffmpeg"}) {
        if (!testing::haveTool(tool)) {
            GTEST_SKIP() << tool << " is missing";
        }
    }
    testing::CTempFolder folder;
    // The steps are joined with &&, so one failure makes the whole command fail. The channels
    // carry different tones, 440 and 660 Hz, so swapped channels would not pass unseen.
    const std::string make =
        "cd '" + folder.file("") + "' && " +
        "sox -n -r 44100 -c 2 -b 16 tone.wav synth 1.5 sine 440 sine 660 && "
        "flac -s -f -o tone.flac tone.wav && lame --quiet -b 192 tone.wav tone.mp3 && "
        "ffmpeg -v error -nostdin -y -f lavfi -i testsrc2=size=96x64:rate=10:duration=1 "
        "-c:v mpeg4 -pix_fmt yuv420p -an clip.mp4";
    ASSERT_EQ(std::system(make.c_str()), 0);

    // Has to happen before findPluginLibrary below looks the plug-ins up by name.
    ffmpeg::install();
    decmpa::install();
    SlaveSettings::setProgramPath(String::fromUTF8Bytes(TW_KUV2_SLAVE));
    SlaveSettings::setConnectWaitMs(SlaveSettings::kDefaultConnectWaitMs);
    const P<audio::IKUVContextAudio> context = audio::createAudioContext();
    const SSourceParams params = cdAudio();

    // The mp3 file goes to the other plug-in, since the FFmpeg one refuses MPEG audio.
    struct Case {
        const char* file;
        const char* plugin;
        std::int32_t types;
    } const cases[] = {
        {"tone.wav", "kuv2_ffmpeg", kTypeAudioSource},
        {"tone.flac", "kuv2_ffmpeg", kTypeAudioSource},
        {"tone.mp3", "kuv2_decmpa", kTypeAudioSource},
        {"clip.mp4", "kuv2_ffmpeg", kTypeVideoSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const String plugin = String::fromUTF8Bytes(c.plugin);
        PluginCreateFunction create = nullptr;
        ASSERT_TRUE(findPluginLibrary(plugin, create));
        const P<ISource> local =
            create(P<IKUVContext>(context.get()))
                ->tryCreateSource(fileUri(folder.file(c.file)), c.types, false, &params);
        ASSERT_TRUE(local);
        // The source may or may not be open when it is handed out, so it is opened here just when
        // needed.
        if (!local->isOpened()) {
            local->open();
        }
        // This side gets the plug-in's name where the local one used its create function.
        const auto boxed = newObject<CEncapsulatedSource>(
            P<IKUVContext>(context.get()), plugin, fileUri(folder.file(c.file)), c.types, &params);
        boxed->open();
        EXPECT_DOUBLE_EQ(boxed->getDuration(), local->getDuration());
        if (c.types == kTypeAudioSource) {
            const std::string expected = readPcm(*castToAudioSource(local.get()));
            const std::string pcm = readPcm(*boxed);
            // More than one second of sound is required, so two empty or badly cut streams cannot
            // pass as equal. The 1.5 s files should give about 264600 bytes.
            EXPECT_GT(expected.size(), 176400u);
            EXPECT_EQ(pcm.size(), expected.size());
            EXPECT_TRUE(pcm == expected);
        } else {
            const std::vector<std::string> expected = readPictures(*castToVideoSource(local.get()));
            const std::vector<std::string> pictures = readPictures(*boxed);
            // Ten pictures a second for one second.
            EXPECT_EQ(expected.size(), 10u);
            // Stops the test on a mismatch, because the loop below indexes both lists up to this
            // size.
            ASSERT_EQ(pictures.size(), expected.size());
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of the failure
                // message, which gives the index instead.
                EXPECT_TRUE(pictures[i] == expected[i]) << "picture " << i;
            }
        }
        boxed->close();
    }
}

}  // namespace
}  // namespace kuv2::common
