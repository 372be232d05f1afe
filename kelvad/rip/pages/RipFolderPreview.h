#pragma once
// What the folder preview of the rip options page draws: the folder part of the naming on the
// first line with the first selected track's file name after it, each further selected file
// name on a line of its own under the folder's last separator, an overflow line when the rest
// would not fit, and a folder part cut from its end when it is too wide. Window-free: texts
// are measured by the caller's function.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/rip/pages/RipOptionsLayout.h"

namespace ripfolderpreview {

inline constexpr char16_t kSeparator[] = u" \\ ";
inline constexpr char16_t kOverflow[] = u" \\ ...";
inline constexpr char16_t kShortened[] = u".. \\ ";

using Measure = std::function<SRipSize(const std::u16string& text)>;

struct STrackName {
    bool selected = false;
    // The file name without extension.
    std::u16string name;
};

// One text drawn left and top aligned in its rectangle, clipped to it.
struct SDrawnText {
    SRipRect rect;
    std::u16string text;
    bool operator==(const SDrawnText&) const = default;
};

// The text cut from its end, ending in ".. \ ", until it fits the width (or nothing of it is
// left but the mark).
std::u16string shortenPath(const std::u16string& text, std::int32_t width, const Measure& measure);

// The folder as the preview shows it: each "/" or "\" between blanks.
std::u16string displayFolder(const std::u16string& relativeFolder);

// The texts of a control of width x height for the folder part (relative to the output folder,
// "/"-separated) and the tracks, whose names get the extension.
std::vector<SDrawnText> planPreview(std::int32_t width, std::int32_t height,
                                    const std::u16string& relativeFolder,
                                    const std::u16string& extension,
                                    const std::vector<STrackName>& tracks, const Measure& measure);

}  // namespace ripfolderpreview
