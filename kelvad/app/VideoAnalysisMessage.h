#pragma once
// What the user reads after a video file was checked for a video-CD project: the problems
// found, the verdict, the file's facts, and what the verdict asks of the user.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vanto/core/String.h"

// The facts of a checked file as the message shows them.
struct SVideoFileFacts {
    std::int64_t fileSize = 0;
    double duration = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float frameRate = 0;
    float aspectRatio = 0;
    std::int32_t videoBitRate = 0;
    std::int32_t audioBitRate = 0;
    float audioSampleRate = 0;
};

// How the message is put to the user.
enum class VideoVerdictAction {
    kAccept,  // no message, the file is added
    kRefuse,  // a warning, the file is left out
    kAsk,     // a yes/no question decides
};

struct SVideoAnalysisMessage {
    VideoVerdictAction action = VideoVerdictAction::kAccept;
    // The whole text (empty for kAccept); Win32 style 48 for kRefuse, 36 for kAsk.
    vanto::String text;
    std::uint32_t style = 0;
};

// The message of a finished analysis. expand replaces the placeholders of a text (the
// project's content name among them); formatNumber writes a number as the user's locale does.
// Texts are looked up by their keys first.
SVideoAnalysisMessage buildVideoAnalysisMessage(
    const vanto::String& pathText, std::int32_t problems, std::int32_t verdict,
    const std::optional<SVideoFileFacts>& facts,
    const std::function<vanto::String(const vanto::String&)>& expand,
    const std::function<vanto::String(std::int64_t)>& formatNumber);

// The "MPGRatio" counters after one more file with the locator text url: MPEG-type extensions
// ("MPG", "DAT", "MPEG", "VOB", any case) count in the high 16 bits (wrapping within 32 bits),
// others in the low 16 bits alone (wrapping without a carry). None when the text has no '.'.
std::optional<std::uint32_t> countVideoFile(std::uint32_t ratio, std::u16string_view url);
