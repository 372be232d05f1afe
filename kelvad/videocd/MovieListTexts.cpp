/*
 * Turns a movie's path, size and duration, and the totals of the project, into the localized texts
 * of the page. movieRowTexts puts a row together from the smaller functions. The formats with
 * integer fields go through formatIntegers, which tries the translation first and the English text
 * second. Durations that are not above 0 count as 0.
 */
#include "kelvad/videocd/MovieListTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/StringLocalizer.h"

namespace movielist {

namespace {

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string formatWith(const std::u16string& format,
                          std::initializer_list<std::int64_t> values) {
    const auto formatter =
        vanto::newObject<vanto::CStringFormat>(vanto::String::copyOf(format.c_str()));
    for (const std::int64_t value : values) {
        formatter->doInt(value, true);
    }
    return formatter->toString().toStdU16String();
}

}  // namespace

std::u16string formatIntegers(const std::u16string& format, const std::u16string& english,
                              std::initializer_list<std::int64_t> values) {
    // Only the translated format is guarded; an exception from the English one reaches the caller.
    try {
        return formatWith(format, values);
    } catch (const vanto::CException&) {
        // A translation whose fields do not take the values.
        return formatWith(english, values);
    }
}

// The folders are cut off first, so a dot in a folder name is not taken for an extension: "/a.b/c"
// gives "c". A leading dot does not start an extension, so ".mpg" stays whole.
std::u16string movieTitleOf(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

std::u16string playingTimeText(double seconds) {
    const double milliseconds = seconds > 0 ? seconds * 1000.0 : 0.0;
    // Capped before the cast, as converting a double beyond the range of uint32_t is undefined.
    // Minutes are not carried into hours: 3725 seconds give 62:05.
    const auto t =
        static_cast<std::uint32_t>(std::min(milliseconds, static_cast<double>(UINT32_MAX)));
    std::int64_t minutes = t / 60000;
    std::int64_t rest = std::llround((t % 60000) / 1000.0);
    // 59.5 seconds and more round up to a whole minute.
    if (rest >= 60) {
        ++minutes;
        rest = 0;
    }
    return formatIntegers(localized(u"Global.MinSecFormat", u"%02d:%02d"), u"%02d:%02d",
                          {minutes, rest});
}

std::u16string sizeText(std::int64_t bytes, const NumberFormat& format) {
    const std::int64_t kilobytes = std::max<std::int64_t>(bytes / 1024, 1);
    // An empty format function falls back to plain digits.
    return (format ? format(kilobytes) : vanto::String::fromInt64(kilobytes).toStdU16String()) +
           localized(u"Global.Unit.KB", u"KB");
}

std::int64_t projectMegabytes(std::int64_t bytes) {
    constexpr std::int64_t kMegabyte = 1048576;
    // Adding one byte less than a megabyte before the division rounds up.
    return bytes > 0 ? (bytes + kMegabyte - 1) / kMegabyte : 0;
}

// The seconds are cut off here but rounded in playingTimeText: 179.6 seconds give 02:59 in the
// caption and 03:00 in a row.
std::u16string totalsCaption(std::int64_t megabytes, double seconds) {
    const double whole = seconds > 0 ? seconds : 0.0;
    const auto minutes = static_cast<std::int64_t>(std::floor(whole / 60.0));
    const auto rest = static_cast<std::int64_t>(std::fmod(whole, 60.0));
    constexpr const char16_t* kEnglish = u"Estimated size: %d MB  Duration: (%02d:%02d)";
    return formatIntegers(localized(u"CMovieListDlg.ctrlTimeOnCDNew", kEnglish), kEnglish,
                          {megabytes, minutes, rest});
}

SMovieRowTexts movieRowTexts(int index, const std::u16string& path, double seconds,
                             std::int64_t bytes, const NumberFormat& format) {
    SMovieRowTexts row;
    // Rows count from 0 and tracks from 1, so index 0 becomes "01".
    row.track = formatIntegers(localized(u"Global.Track", u"%02d"), u"%02d", {index + 1});
    row.title = movieTitleOf(path);
    row.playingTime = playingTimeText(seconds);
    row.size = sizeText(bytes, format);
    row.path = path;
    return row;
}

}  // namespace movielist
