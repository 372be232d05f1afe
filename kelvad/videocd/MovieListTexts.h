#pragma once
// The texts of the video-CD compilation page that follow from its movies: the five cells of a
// row, the disc size in whole megabytes and the caption of the size group. No display, no
// state; every function reads the current language through the text keys, the English text as
// the fallback. Any thread that may read the localizer.

#include <cstdint>
#include <functional>
#include <string>

namespace movielist {

// The user's digit grouping of a number (the application's formatNumber).
using NumberFormat = std::function<std::u16string(std::int64_t)>;

// The cells of one row of the movie list.
struct SMovieRowTexts {
    std::u16string track;
    std::u16string title;
    std::u16string playingTime;
    std::u16string size;
    std::u16string path;
};

// A localised format of integer fields ("%02d:%02d") filled with the values in order; a
// translated format whose fields do not take them falls back to the English one.
std::u16string formatIntegers(const std::u16string& format, const std::u16string& english,
                              std::initializer_list<std::int64_t> values);

// The file name of the path without its folders and its last extension ("/a/b.c.mpg" gives
// "b.c").
std::u16string movieTitleOf(const std::u16string& path);

// The playing time "mm:ss" of a movie of that many seconds: the milliseconds truncated, the
// seconds rounded to the nearest whole one, 60 seconds carried into the minutes (179.6 s gives
// "03:00").
std::u16string playingTimeText(double seconds);

// The size in whole kilobytes (bytes / 1024, at least 1) with the user's grouping and the
// unit, as "1KB".
std::u16string sizeText(std::int64_t bytes, const NumberFormat& format);

// The whole megabytes of a size rounded up: 1 byte and 1,048,576 bytes give 1, 1,048,577
// give 2; none or less gives 0.
std::int64_t projectMegabytes(std::int64_t bytes);

// The caption of the size group: "Estimated size: %d MB  Duration: (%02d:%02d)" with the
// megabytes and the whole minutes and the remaining whole seconds of the duration.
std::u16string totalsCaption(std::int64_t megabytes, double seconds);

// The five cells of row index (from 0) of a movie at path (a plain path), its playing time in
// seconds and its size in bytes.
SMovieRowTexts movieRowTexts(int index, const std::u16string& path, double seconds,
                             std::int64_t bytes, const NumberFormat& format);

}  // namespace movielist
