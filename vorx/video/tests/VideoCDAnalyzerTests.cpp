// The video-CD analyzer on files FFmpeg writes for the two standards and on files that break
// them; its measurements are compared with what ffprobe reports of the same file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "vorx/Objects.h"
#include "vorx/Text.h"
#include "vorx/Video.h"
#include "vorx/video/VideoCDAnalyzer.h"
#include "vorx/video/VideoCDRules.h"
#include "vorx/video/VideoProbe.h"

namespace {

using vorx::Ref;

// Returns what the command writes to its standard output, or an empty text when no pipe could be
// opened. The exit status is dropped, so a caller has to judge success by the output.
std::string run(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
        out.append(buffer, got);
    }
    return out;
}

// Three seconds of a test picture and a tone, encoded by ffmpeg with the given output options.
struct SFixture {
    const char* name;
    // Placed after the two inputs and before the output path, so ffmpeg applies them to the output
    // file.
    const char* options;
};

// The first two files fit their standards. vga.mpg keeps a Video CD's codecs and rates and differs
// in picture size; low-audio-vcd.mpg differs only in its audio rate, 128 instead of 224 kbit/s.
// mpeg4.avi keeps the test picture's 320x240 at 25 Hz and the tone's 48000 Hz, which no Video CD
// allows.
const SFixture kFixtures[] = {
    {"pal-vcd.mpg", "-r 25 -target pal-vcd"},
    {"ntsc-svcd.mpg", "-r 30 -target ntsc-svcd"},
    {"mpeg4.avi", "-c:v mpeg4 -c:a libmp3lame"},
    {"vga.mpg",
     "-r 30000/1001 -s 640x480 -c:v mpeg1video -b:v 1000k -minrate 1000k -maxrate 1000k -bufsize "
     "327680 -c:a mp2 -b:a 224k -ar 44100 -f vob"},
    {"low-audio-vcd.mpg", "-r 25 -target pal-vcd -b:a 128k"},
};

// The files are encoded once for the whole suite and shared by its tests, so a test must leave
// them unchanged. A file that a test adds to the folder goes away with it at the end.
class VideoCDAnalyzerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/tw-videocd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_folder = pattern;
        for (const SFixture& fixture : kFixtures) {
            // Errors are sent to the standard output with 2>&1 and lesser messages are silenced,
            // so empty output means that the encoding worked.
            const std::string command =
                "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi "
                "-i sine=frequency=440:sample_rate=48000 -t 3 " +
                std::string(fixture.options) + " '" + pathOf(fixture.name) + "' 2>&1";
            ASSERT_EQ(run(command), "") << command;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_folder); }

    static std::string pathOf(const std::string& name) { return s_folder + "/" + name; }

    // ffprobe's key=value answers for the format and the first stream of a kind ("v", "a").
    static std::map<std::string, std::string> probe(const std::string& name, const char* streams,
                                                    const char* entries) {
        std::map<std::string, std::string> values;
        const std::string text =
            run("ffprobe -v error -select_streams " + std::string(streams) + " -show_entries " +
                entries + " -of default=nw=1 '" + pathOf(name) + "'");
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            const size_t equals = line.find('=');
            // The first value of a key wins, so a key that ffprobe repeats does not overwrite it.
            // Lines without an equals sign are passed over.
            if (equals != std::string::npos && !values.count(line.substr(0, equals))) {
                values[line.substr(0, equals)] = line.substr(equals + 1);
            }
            // A last line without a line break ends the loop; adding 1 to npos would wrap to 0 and
            // start again from the front.
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return values;
    }

    static Ref<vorx::IVideoCDSourceAnalyzer> analyzer() {
        return Ref<vorx::IVideoCDSourceAnalyzer>::adopt(vorx::video::createVideoCDSourceAnalyzer(
            [](std::string_view text) -> std::optional<std::string> {
                constexpr std::string_view scheme = "file://";
                if (text.substr(0, scheme.size()) == scheme) {
                    text.remove_prefix(scheme.size());
                }
                return std::string(text);
            }));
    }

    static Ref<vorx::IString> text(const std::string& value) {
        return Ref<vorx::IString>::adopt(vorx::makeNarrowText(value.c_str(), -1));
    }

    static inline std::string s_folder;
};

TEST_F(VideoCDAnalyzerTest, VerdictsAndProblemsOfEachFileForEachStandard) {
    using vorx::VideoCDStandard;
    struct SCase {
        const char* file;
        VideoCDStandard standard;
        int32_t verdict;
        int32_t problems;
    };
    // The frame rate depends on the height: mpeg4.avi has 240 lines, so NTSC rates are expected
    // and its 25 Hz is a problem, while the SVCD file's 480 lines and 29.97 Hz agree even when
    // judged as a Video CD. The PAL Video CD file shows no rate problem as a Super Video CD,
    // because 224 kbit/s lies between 32 and 384.
    const SCase cases[] = {
        {"pal-vcd.mpg", VideoCDStandard::kVideoCD, vorx::kVerdictCompatible, 0},
        {"ntsc-svcd.mpg", VideoCDStandard::kSuperVideoCD, vorx::kVerdictCompatible, 0},
        // An SVCD file in a Video CD: MPEG-2, its picture size and its rate are wrong.
        {"ntsc-svcd.mpg", VideoCDStandard::kVideoCD, vorx::kVerdictWillNotWork,
         vorx::kProblemVideoEncoding | vorx::kProblemPictureSize | vorx::kProblemVideoBitRate},
        {"pal-vcd.mpg", VideoCDStandard::kSuperVideoCD, vorx::kVerdictWillNotWork,
         vorx::kProblemVideoEncoding | vorx::kProblemPictureSize},
        // Neither an MPEG program stream nor MPEG video or MPEG audio layer 2.
        {"mpeg4.avi", VideoCDStandard::kVideoCD, vorx::kVerdictWillNotWork,
         vorx::kProblemGeneralEncoding | vorx::kProblemVideoEncoding | vorx::kProblemPictureSize |
             vorx::kProblemFrameRate | vorx::kProblemAudioEncoding | vorx::kProblemAudioBitRate},
        {"vga.mpg", VideoCDStandard::kVideoCD, vorx::kVerdictMightNotWork,
         vorx::kProblemPictureSize},
        {"low-audio-vcd.mpg", VideoCDStandard::kVideoCD, vorx::kVerdictMightWork,
         vorx::kProblemAudioBitRate},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " standard " +
                     std::to_string(int32_t(test.standard)));
        const auto options =
            Ref<vorx::IVideoCDOptions>::adopt(vorx::video::createVideoCDOptions(test.standard));
        // A new analyzer for each case, so results left by an earlier file cannot pass for this
        // one's.
        const auto subject = analyzer();
        // The text object is a temporary that lives until the whole expression ends, so the
        // pointer from get() stays valid during Analyze.
        ASSERT_TRUE(subject->Analyze(text("file://" + pathOf(test.file)).get(), options.get(), 0));
        EXPECT_EQ(subject->GetVerdict(), test.verdict);
        EXPECT_EQ(subject->GetProblems(), test.problems);
    }
}

TEST_F(VideoCDAnalyzerTest, MeasurementsAgreeWithFfprobe) {
    // The standard is the same for the three files and does not affect the measurements: the info
    // is stored even when the verdict is that a file will not work.
    for (const char* file : {"pal-vcd.mpg", "ntsc-svcd.mpg", "mpeg4.avi"}) {
        SCOPED_TRACE(file);
        const auto format = probe(file, "v", "format=duration,size");
        const auto video = probe(file, "v:0",
                                 "stream=width,height,avg_frame_rate,bit_rate,display_aspect_ratio"
                                 ":stream_side_data=max_bitrate");
        const auto audio = probe(file, "a:0", "stream=bit_rate,sample_rate");
        const auto options = Ref<vorx::IVideoCDOptions>::adopt(
            vorx::video::createVideoCDOptions(vorx::VideoCDStandard::kVideoCD));
        const auto subject = analyzer();
        ASSERT_TRUE(subject->Analyze(text(pathOf(file)).get(), options.get(), 0));
        // GetFileInfo hands over a reference, which adopt takes without adding another.
        const auto info = Ref<vorx::IVideoFileInfo>::adopt(subject->GetFileInfo());
        ASSERT_TRUE(info);
        // ffprobe prints the duration with six decimals, hence the tolerance.
        EXPECT_NEAR(info->GetDuration(), std::stod(format.at("duration")), 1e-6);
        EXPECT_EQ(info->GetFileSize(), std::stoll(format.at("size")));
        EXPECT_EQ(info->GetWidth(), std::stoi(video.at("width")));
        EXPECT_EQ(info->GetHeight(), std::stoi(video.at("height")));
        const std::string rate = video.at("avg_frame_rate");
        // The rate comes as a fraction: 30000/1001 is divided out to 29.97. The tolerance covers
        // the getter's narrowing to float.
        EXPECT_NEAR(
            info->GetFrameRate(),
            std::stod(rate.substr(0, rate.find('/'))) / std::stod(rate.substr(rate.find('/') + 1)),
            1e-3);
        const std::string aspect = video.at("display_aspect_ratio");
        // The ratio comes as width:height, so 4:3 becomes 1.333.
        EXPECT_NEAR(info->GetAspectRatio(),
                    std::stod(aspect.substr(0, aspect.find(':'))) /
                        std::stod(aspect.substr(aspect.find(':') + 1)),
                    1e-3);
        // A stream without a bit rate of its own (MPEG-2 at a variable rate) reports the
        // highest rate its coded picture buffer allows.
        const std::string videoRate =
            video.at("bit_rate") != "N/A" ? video.at("bit_rate") : video.at("max_bitrate");
        // Integer division cuts off the rest just as the getter does, so the comparison can be
        // exact.
        EXPECT_EQ(info->GetVideoBitRate(), std::stoll(videoRate) / 1000);
        EXPECT_EQ(info->GetAudioBitRate(), std::stoll(audio.at("bit_rate")) / 1000);
        EXPECT_EQ(info->GetAudioSampleRate(), std::stof(audio.at("sample_rate")));
    }
}

TEST_F(VideoCDAnalyzerTest, UnreadableSourcesAndStoppedRunsFail) {
    const auto options = Ref<vorx::IVideoCDOptions>::adopt(
        vorx::video::createVideoCDOptions(vorx::VideoCDStandard::kVideoCD));
    // One analyzer serves all the failing calls below, so the check for a null file info covers
    // every one of them.
    const auto subject = analyzer();
    EXPECT_FALSE(subject->Analyze(text(pathOf("missing.mpg")).get(), options.get(), 0));
    const std::string garbage = pathOf("garbage.mpg");
    {
        // The block closes the file before it is analyzed, so the buffered text has reached it.
        std::FILE* file = std::fopen(garbage.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a video", file);
        std::fclose(file);
    }
    EXPECT_FALSE(subject->Analyze(text(garbage).get(), options.get(), 0));
    EXPECT_FALSE(subject->Analyze(nullptr, options.get(), 0));
    EXPECT_EQ(Ref<vorx::IVideoFileInfo>::adopt(subject->GetFileInfo()), nullptr);
    // The file is a good one, so only the stop can make this fail; the next line reads the same
    // file with a stop that says no.
    EXPECT_FALSE(vorx::video::probeVideoFile(pathOf("pal-vcd.mpg"), [] { return true; }));
    EXPECT_TRUE(vorx::video::probeVideoFile(pathOf("pal-vcd.mpg"), [] { return false; }));
}

// The standard 7 has no limits table. The container "avi" would be a problem under both standards,
// so the zero shows that no check was made.
TEST(VideoCDRules, UnknownStandardIsNotChecked) {
    vorx::video::SVideoFacts facts;
    facts.container = "avi";
    const auto judgement = vorx::video::judgeVideoCD(facts, 7);
    EXPECT_EQ(judgement.verdict, vorx::kVerdictNotChecked);
    EXPECT_EQ(judgement.problems, 0);
}

}  // namespace
