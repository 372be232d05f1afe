/*
 * Turns the numbers of a finished video check into the text, style and action put to the user.
 * buildVideoAnalysisMessage drives the rest: a good verdict returns at once with an empty message,
 * otherwise the path, the facts, the problem lines and the verdict sentence are joined and closed
 * by a request to re-encode or a yes/no question. Placeholders in the problem and verdict texts
 * are replaced through the caller's expand, while the facts go through checked format strings.
 * countVideoFile stands apart and only computes new counters. No state is kept between calls.
 */
#include "kelvad/app/VideoAnalysisMessage.h"

#include <array>
#include <cmath>
#include <vector>

#include "kelvad/app/CheckedFormat.h"
#include "vanto/core/StringLocalizer.h"

namespace {

vanto::String text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

// The text of key formatted with values; the English text when the translation's directives
// do not fit them.
std::string formatted(const char16_t* key, const char16_t* english,
                      std::initializer_list<FormatValue> values) {
    const std::vector<FormatValue> list(values);
    const std::string translated = text(key, english).toStdString();
    // A translation whose directives do not suit the values, such as one with a directive too
    // many, yields nothing here and the English text is tried instead.
    if (auto out = formatChecked(translated, list)) {
        return *out;
    }
    // Should the English text not fit either, this part of the message is empty.
    return formatChecked(vanto::String(english).toStdString(), list).value_or(std::string());
}

// Each entry ties one bit of the problems mask to its text. The table's order, not the bit's
// value, decides the order on screen.
struct SProblemLine {
    std::int32_t bit;
    const char16_t* key;
    const char16_t* english;
};

// In the order they are listed (aspect ratio before the audio bit rate).
constexpr std::array<SProblemLine, 8> kProblemLines{{
    {1, u"VideoAnalyzation.WidthHeightWrong", u"width and/or height"},
    {2, u"VideoAnalyzation.FrameRateWrong", u"framerate"},
    {4, u"VideoAnalyzation.VideoBitRateWrong", u"video bit-rate"},
    {16, u"VideoAnalyzation.aspectratiowrong", u"aspect ratio"},
    {32, u"VideoAnalyzation.videoencodingwrong", u"encoding of the video stream"},
    {64, u"VideoAnalyzation.audioencodingwrong", u"encoding of the audio stream"},
    {8, u"VideoAnalyzation.audioBitRateWrong", u"audio bit-rate"},
    {128, u"VideoAnalyzation.generalencodingwrong", u"general encoding"},
}};

// The returned sentence still holds %CONTENTTYPE%, which the caller must expand. Verdicts 0 and 1
// do not get here from buildVideoAnalysisMessage, which returns before.
vanto::String verdictText(std::int32_t verdict) {
    switch (verdict) {
        case 2:
            return text(u"VideoAnalyzation.mightwork",
                        u"The file is not fully %CONTENTTYPE%-compatible.\nThe %CONTENTTYPE% "
                        u"might not work as expected.");
        case 3:
            return text(u"VideoAnalyzation.mightnotwork",
                        u"The file is barely %CONTENTTYPE%-compatible.\nThe %CONTENTTYPE% will "
                        u"probably not work as expected.");
        case 4:
            return text(u"VideoAnalyzation.willnotwork",
                        u"The file is not %CONTENTTYPE%-compatible.\nThe %CONTENTTYPE% will not "
                        u"to work as expected.");
        case 5:
            return text(u"VideoAnalyzation.notchecked",
                        u"The file's %CONTENTTYPE%-compatible was not checked.\n");
        default:
            return text(u"VideoAnalyzation.ok", u"The file is %CONTENTTYPE%-compatible.");
    }
}

vanto::String informationText(const SVideoFileFacts& facts,
                              const std::function<vanto::String(std::int64_t)>& formatNumber) {
    // Sizes round up to whole KB; the duration counts from 0.9 s before it is cut to seconds.
    const std::int64_t kilobytes = (facts.fileSize + 1023) / 1024;
    // Minutes and seconds both start from the duration plus 0.9, so they roll over together: 59.5
    // s becomes 60.4, shown as 1:00, while 59.05 s becomes 59.95, shown as 0:59.
    const std::int64_t minutes = std::int64_t((facts.duration + 0.9) / 60);
    const std::int64_t seconds = std::int64_t(facts.duration + 0.9) % 60;
    // The size goes in as finished text because the user's locale writes it, hence %s; a
    // translation must keep that directive.
    std::string out =
        formatted(u"VideoAnalyzation.GeneralInfo", u"Length: %s KB Duration: %d: %02d min\n",
                  {formatNumber(kilobytes).toStdString(), minutes, seconds});
    // Whole numbers are passed as 64-bit integers and fractions as double, in the order of the
    // directives; a translation cannot reorder them freely.
    out +=
        formatted(u"VideoAnalyzation.VideoInfo",
                  u"Video\n       Width: %d Height: %d\n       Frame rate: %5.3f Hz Aspect "
                  u"ratio: %5.4f Bitrate: %d kBit/s\n",
                  {std::int64_t(facts.width), std::int64_t(facts.height), double(facts.frameRate),
                   double(facts.aspectRatio), std::int64_t(facts.videoBitRate)});
    out += formatted(u"VideoAnalyzation.AudioInfo",
                     u"Audio\n       Bitrate: %d kBit/s\n       Sample rate: %3.1f kBit/s\n",
                     {std::int64_t(facts.audioBitRate), double(facts.audioSampleRate)});
    return vanto::String::fromUTF8Bytes(out);
}

}  // namespace

SVideoAnalysisMessage buildVideoAnalysisMessage(
    const vanto::String& pathText, std::int32_t problems, std::int32_t verdict,
    const std::optional<SVideoFileFacts>& facts,
    const std::function<vanto::String(const vanto::String&)>& expand,
    const std::function<vanto::String(std::int64_t)>& formatNumber) {
    SVideoAnalysisMessage message;
    // The default message already means acceptance, with no text and style 0. The problem bits are
    // not looked at in this case.
    if (verdict == 0 || verdict == 1) {
        return message;
    }
    vanto::String problemText =
        text(u"VideoAnalyzation.Problems",
             u"The following properties are not according to the %CONTENTTYPE%-standard:") +
        vanto::String(u"\n");
    // A mask of 24 (8 + 16) lists the aspect ratio and then the audio bit-rate. Bits outside the
    // table add no line, and a mask of 0 leaves the heading alone.
    for (const SProblemLine& line : kProblemLines) {
        if (problems & line.bit) {
            problemText = problemText + text(line.key, line.english) + vanto::String(u"\n");
        }
    }
    // Expanded before the path is joined on, so a file name that happens to contain a placeholder
    // is shown as it is.
    problemText = expand(problemText);
    const vanto::String verdictLine = expand(verdictText(verdict));
    const vanto::String information =
        facts ? informationText(*facts, formatNumber) : vanto::String();
    vanto::String body = pathText + vanto::String(u"\n") + information + vanto::String(u"\n") +
                         problemText + vanto::String(u"\n") + verdictLine +
                         vanto::String(u"\n\n\n");
    // Only verdict 4 leaves the user no choice. Style 48 is the Win32 exclamation icon with a
    // single OK button.
    if (verdict == 4) {
        message.action = VideoVerdictAction::kRefuse;
        message.style = 48;
        body = body +
               text(u"VideoAnalyzation.WontWorkReencode", u"Please re-encode the video-file.") +
               vanto::String(u"\n");
    } else {
        message.action = VideoVerdictAction::kAsk;
        // The Win32 yes/no buttons (4) plus the question icon (32). Verdicts 2, 3 and 5 come here,
        // as does any unexpected number.
        message.style = 36;
        // The closing line is added after expand has run, so a placeholder in its translation
        // would stay unreplaced.
        body = body + text(u"VideoAnalyzation.UseFile", u"Would you still like to add this file?") +
               vanto::String(u"\n");
    }
    message.text = body;
    return message;
}

std::optional<std::uint32_t> countVideoFile(std::uint32_t ratio, std::u16string_view url) {
    const size_t dot = url.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        return std::nullopt;
    }
    std::u16string extension(url.substr(dot + 1));
    for (char16_t& c : extension) {
        // Only ASCII letters are raised, independent of the locale; that is enough because the
        // extensions compared below are plain ASCII.
        if (c >= u'a' && c <= u'z') {
            c = char16_t(c - u'a' + u'A');
        }
    }
    if (extension == u"MPG" || extension == u"DAT" || extension == u"MPEG" || extension == u"VOB") {
        // Adds one to the high half and leaves the low half alone: 0x00020003 becomes 0x00030003,
        // and 0xFFFF0003 wraps to 0x00000003.
        return ratio + 0x10000u;
    }
    // The halves are masked apart so that a full low half does not carry into the MPEG count:
    // 0x0002FFFF becomes 0x00020000.
    return (ratio & 0xFFFF0000u) | ((ratio + 1) & 0xFFFFu);
}
