/*
 * Turns a folder and a track list into placed lines of text. planPreview measures the selected
 * names, has displayFolder space out the folder and shortenPath cut it when the names would not
 * fit beside it, then places the lines from the top down. The caller's measure function must use
 * the font the lines are later drawn in, since the positions come from it.
 */
#include "kelvad/rip/pages/RipFolderPreview.h"

#include <algorithm>
#include <cmath>

namespace ripfolderpreview {

// The mark is five characters long, so the first try drops five from the text and keeps its
// length. A text of five or fewer gives the mark alone, even when that is wider than the width.
std::u16string shortenPath(const std::u16string& text, std::int32_t width, const Measure& measure) {
    std::u16string rest = text.substr(0, text.size() > 5 ? text.size() - 5 : 0);
    std::u16string result = rest + kShortened;
    while (measure(result).width > width && !rest.empty()) {
        rest.pop_back();
        result = rest + kShortened;
    }
    return result;
}

std::u16string displayFolder(const std::u16string& relativeFolder) {
    std::u16string shown;
    for (const char16_t c : relativeFolder) {
        if (c == u'/' || c == u'\\') {
            shown += kSeparator;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::vector<SDrawnText> planPreview(std::int32_t width, std::int32_t height,
                                    const std::u16string& relativeFolder,
                                    const std::u16string& extension,
                                    const std::vector<STrackName>& tracks, const Measure& measure) {
    // The widest name, and the line height of the first selected one.
    std::int32_t widest = -1;
    std::int32_t lineHeight = -1;
    for (const STrackName& track : tracks) {
        if (!track.selected) {
            continue;
        }
        const SRipSize size = measure(track.name);
        widest = std::max(widest, size.width);
        if (lineHeight < 0) {
            lineHeight = size.height;
        }
    }
    // With a line height of 20 the limit is 44: in a height of 100, names go at 0, 20 and 40, and
    // at 60 only 40 pixels are left, so the overflow line goes there. With no track selected, -1
    // keeps the check from firing.
    const std::int32_t overflowAt =
        lineHeight < 0 ? -1 : static_cast<std::int32_t>(std::floor(lineHeight * 2.2));

    std::u16string path = displayFolder(relativeFolder);
    std::int32_t pathWidth = measure(path).width;
    const std::int32_t extensionWidth = measure(extension).width;
    const std::int32_t separatorWidth = measure(kSeparator).width;
    // In a width of 300, a widest name of 150, an extension of 30 and a folder of 140 need 325, so
    // the folder is cut to 115.
    if (widest + 5 + extensionWidth + pathWidth > width) {
        path = shortenPath(path, width - widest - extensionWidth - 5, measure);
        pathWidth = measure(path).width;
    }

    std::vector<SDrawnText> drawn;
    std::int32_t left = 0;
    std::int32_t top = 0;
    const auto draw = [&](const std::u16string& text) {
        if (text.empty()) {
            return;
        }
        drawn.push_back({SRipRect{left, top, width - left, height - top}, text});
    };
    draw(path);
    left += pathWidth;
    int selectedSoFar = 0;
    for (const STrackName& track : tracks) {
        if (height - top <= overflowAt) {
            draw(kOverflow);
            top += measure(kOverflow).height;
            break;
        }
        if (!track.selected) {
            continue;
        }
        ++selectedSoFar;
        std::u16string line = track.name + extension;
        // Moved back once, so that the separators of the later lines stand under the one that ends
        // the folder text.
        if (selectedSoFar == 2 && !path.empty()) {
            left -= separatorWidth;
        }
        if (selectedSoFar > 1 && !path.empty()) {
            line = kSeparator + line;
        }
        draw(line);
        top += measure(line).height;
    }
    return drawn;
}

}  // namespace ripfolderpreview
