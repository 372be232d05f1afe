// What the user reads after a video file was checked, and the counters of checked files.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/VideoAnalysisMessage.h"

namespace {

// Stands in for the application's placeholder expansion, so the texts expected below read
// "VideoCD" where the message has %CONTENTTYPE%.
vanto::String expandContent(const vanto::String& text) {
    return text.replaceAll(vanto::String(u"%CONTENTTYPE%"), vanto::String(u"VideoCD"));
}

// Formats without digit grouping, which keeps the expected texts independent of the locale.
vanto::String plainNumber(std::int64_t value) {
    return vanto::String::fromUTF8Bytes(std::to_string(value));
}

// Builds the message for a fixed path and returns the text alone; tests that need the action or
// the style call buildVideoAnalysisMessage themselves.
std::string messageOf(std::int32_t problems, std::int32_t verdict,
                      const std::optional<SVideoFileFacts>& facts) {
    return buildVideoAnalysisMessage(vanto::String(u"/v/clip.mpg"), problems, verdict, facts,
                                     expandContent, plainNumber)
        .text.toStdString();
}

TEST(VideoAnalysisMessage, VerdictsDecideWhatTheUserIsAsked) {
    struct SCase {
        std::int32_t verdict;
        VideoVerdictAction action;
        std::uint32_t style;
        const char* lastLine;
    };
    // Verdicts 0 and 1 accept and 4 refuses. The others ask, and so does 9, which shows that a
    // value outside the known range is left to the user. Style 36 goes with the question and 48
    // with the refusal.
    const SCase cases[] = {
        {0, VideoVerdictAction::kAccept, 0, ""},
        {1, VideoVerdictAction::kAccept, 0, ""},
        {2, VideoVerdictAction::kAsk, 36, "Would you still like to add this file?\n"},
        {3, VideoVerdictAction::kAsk, 36, "Would you still like to add this file?\n"},
        {4, VideoVerdictAction::kRefuse, 48, "Please re-encode the video-file.\n"},
        {5, VideoVerdictAction::kAsk, 36, "Would you still like to add this file?\n"},
        {9, VideoVerdictAction::kAsk, 36, "Would you still like to add this file?\n"},
    };
    for (const SCase& test : cases) {
        // Problems never turn an accepted file into a question.
        const SVideoAnalysisMessage message =
            buildVideoAnalysisMessage(vanto::String(u"/v/clip.mpg"), 0xFF, test.verdict,
                                      std::nullopt, expandContent, plainNumber);
        // Action and style are checked separately because the application uses one to decide and
        // the other to show the message.
        EXPECT_EQ(message.action, test.action) << test.verdict;
        EXPECT_EQ(message.style, test.style) << test.verdict;
        const std::string text = message.text.toStdString();
        EXPECT_TRUE(text.ends_with(test.lastLine)) << text;
    }
    // Verdicts 2 and 5 both ask, but with different reasons: the file is not fully compatible, or
    // it was not checked.
    EXPECT_NE(messageOf(0, 2, std::nullopt)
                  .find("The file is not fully VideoCD-compatible.\nThe "
                        "VideoCD might not work as expected.\n\n\n"),
              std::string::npos);
    EXPECT_NE(messageOf(0, 5, std::nullopt)
                  .find("The file's VideoCD-compatible was not checked.\n\n\n\n"),
              std::string::npos);
}

TEST(VideoAnalysisMessage, ProblemsAreListedInTheirOrder) {
    // The bits are combined out of numeric order to show that the message has its own fixed order
    // of lines.
    const std::string text = messageOf(8 | 16 | 1 | 128, 3, std::nullopt);
    EXPECT_NE(text.find("The following properties are not according to the VideoCD-standard:\n"
                        "width and/or height\naspect ratio\naudio bit-rate\ngeneral encoding\n"),
              std::string::npos)
        << text;
    // Without an information object the message has no information blocks.
    EXPECT_EQ(text.find("Length:"), std::string::npos);
    // Without facts the list follows the path after one empty line.
    EXPECT_TRUE(text.starts_with("/v/clip.mpg\n\nThe following")) << text;
}

// The cases differ in size and duration; the remaining facts are the same, so the video and audio
// blocks must come out alike each time.
TEST(VideoAnalysisMessage, FactsAreRoundedAsTheUserReadsThem) {
    struct SCase {
        std::int64_t size;
        double duration;
        const char* general;
    };
    // Sizes go up to the next full KB: 1 byte gives 1 KB and 1025 bytes give 2 KB. Durations round
    // up too, but a very small fraction is dropped: 59.2 becomes 1: 00 and 3600.1 becomes 60: 01,
    // while 3599.05 stays at 59: 59.
    const SCase cases[] = {
        {1, 59.2, "Length: 1 KB Duration: 1: 00 min\n"},
        {0, 0.0, "Length: 0 KB Duration: 0: 00 min\n"},
        {1024, 3599.05, "Length: 1 KB Duration: 59: 59 min\n"},
        {1025, 3600.1, "Length: 2 KB Duration: 60: 01 min\n"},
    };
    for (const SCase& test : cases) {
        SVideoFileFacts facts;
        facts.fileSize = test.size;
        facts.duration = test.duration;
        facts.width = 352;
        facts.height = 288;
        facts.frameRate = 25;
        // Chosen with four decimals to show that all four are printed, while the frame rate of 25
        // is filled up to 25.000.
        facts.aspectRatio = 1.3347f;
        facts.videoBitRate = 1150;
        facts.audioBitRate = 224;
        facts.audioSampleRate = 44100;
        const std::string text = messageOf(0, 2, facts);
        EXPECT_NE(text.find(std::string("/v/clip.mpg\n") + test.general +
                            "Video\n       Width: 352 Height: 288\n       Frame rate: 25.000 Hz "
                            "Aspect ratio: 1.3347 Bitrate: 1150 kBit/s\nAudio\n       Bitrate: "
                            "224 kBit/s\n       Sample rate: 44100.0 kBit/s\n\n"),
                  std::string::npos)
            << text;
    }
}

// Both counters share one 32-bit value: MPEG extensions count in the high half, others in the low
// half.
TEST(VideoAnalysisMessage, CheckedFilesAreCountedByExtension) {
    struct SCase {
        std::uint32_t before;
        const char16_t* url;
        std::optional<std::uint32_t> after;
    };
    // The extension is compared without regard to case. Each half wraps on its own: 0x0003FFFF
    // plus an avi file gives 0x00030000 with no carry into the MPEG count, and 0xFFFF0001 plus an
    // mpg file gives 1. A name without an extension gives no new value, so nothing is to be
    // stored.
    const SCase cases[] = {
        {0, u"file:///v/clip.VOB", 0x10000},
        {0, u"file:///v/clip.mpeg", 0x10000},
        {5, u"file:///v/clip.Dat", 0x10005},
        {0, u"file:///v/clip.avi", 1},
        {0x0003FFFF, u"file:///v/clip.avi", 0x00030000},
        {0xFFFF0001, u"file:///v/clip.mpg", 0x00000001},
        {7, u"file:///v/clip", std::nullopt},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(countVideoFile(test.before, test.url), test.after)
            << vanto::String(test.url).toStdString();
    }
}

}  // namespace
