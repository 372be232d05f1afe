/*
 * Keeps the user's desktop entries for the program's disc actions up to date.
 * refreshAutoPlayHandlers walks the fixed table of handlers, skips those not selected in the mask,
 * and makes a localized name for each of the others. An entry that exists already gets only its
 * name replaced; a missing one, or one without a main group, is written anew from the table row.
 * The text functions work on strings alone, and only the refresh reads and writes entries.
 */
#include "kelvad/app/AutoPlayHandlers.h"

#include "vanto/core/String.h"
#include "vanto/win32/DesktopEntries.h"

namespace {

constexpr std::string_view kMainGroup = "[Desktop Entry]";
constexpr std::u16string_view kMediumPlaceholder = u"%IMPORTANTDTCS%";

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

// The text with every placeholder of the medium replaced by "Medium".
std::u16string withMedium(std::u16string text) {
    // The search resumes behind the inserted word: in "Burn %IMPORTANTDTCS%" the match is at 5,
    // the text becomes "Burn Medium" and the next search starts at 11.
    for (std::size_t at = text.find(kMediumPlaceholder); at != std::u16string::npos;
         at = text.find(kMediumPlaceholder, at)) {
        text.replace(at, kMediumPlaceholder.size(), u"Medium");
        at += 6;
    }
    return text;
}

// The lines of a text, without their line feeds; a last line without one counts.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        // Without a further line feed, end is npos, which as a length takes the rest of the text.
        // Empty lines are kept: "a\n\nb" gives "a", "" and "b".
        lines.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Spaces before the equals sign are ignored, so "Name = x" matches; "Name[de]=x" does not, as its
// key is longer.
bool isNameKey(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') {
        key.pop_back();
    }
    return key == "Name";
}

}  // namespace

const std::vector<SAutoPlayHandler>& autoPlayHandlers() {
    // The number in each row is a bit position in the refresh mask, not a mask value: 1, 2 and 3
    // are tested as 2, 4 and 8.
    static const std::vector<SAutoPlayHandler> handlers = {
        {"-burn",
         1,
         u"CTobran.Autoplay.BurnDisc",
         u"Burn %IMPORTANTDTCS%",
         {"-autoplay", "-burndatacd"},
         false,
         "x-content/blank-cd;x-content/blank-dvd;x-content/blank-bd;x-content/blank-hddvd;"},
        {"-copy",
         2,
         u"CTobran.Autoplay.CopyDisc",
         u"Copy %IMPORTANTDTCS%",
         {"-autoplay", "-copy"},
         true,
         "x-content/audio-cdda;x-content/audio-dvd;x-content/video-dvd;x-content/video-vcd;"
         "x-content/video-svcd;x-content/video-bluray;x-content/video-hddvd;"
         "x-content/image-picturecd;x-content/win32-software;x-content/unix-software;"},
        {"-rip",
         3,
         u"CTobran.Autoplay.RipAudioCD",
         u"Rip Audio-CD",
         {"-autoplay", "-rip"},
         true,
         "x-content/audio-cdda;"},
    };
    return handlers;
}

std::string autoPlayEntryText(const SAutoPlayHandler& handler, const std::string& programPath,
                              const std::string& iconFile, const std::string& name) {
    std::vector<std::string> words{programPath};
    words.insert(words.end(), handler.options.begin(), handler.options.end());
    std::string exec = vanto::win32::desktopExecLine(words);
    if (handler.selectsDrive) {
        // The desktop hands over the medium's folder; without one "-selectdrive" stands last
        // and selects nothing.
        exec += " -selectdrive %f";
    }
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + vanto::win32::desktopEntryString(name) + "\n";
    text += "Exec=" + exec + "\n";
    if (!iconFile.empty()) {
        text += "Icon=" + vanto::win32::desktopEntryString(iconFile) + "\n";
    }
    // Keeps the entry out of the application menus while its MIME types still offer it for
    // matching media.
    text += "NoDisplay=true\n";
    text += std::string("MimeType=") + handler.mimeTypes + "\n";
    return text;
}

// Puts the new name directly below the main group's header and drops the old Name lines of that
// group; other lines keep their order. An empty result means that no main group was found, which
// the refresh takes as a sign to build the entry anew.
std::string withEntryName(const std::string& text, const std::string& name) {
    std::string out;
    bool found = false;
    bool inMain = false;
    for (const std::string& line : linesOf(text)) {
        if (!line.empty() && line.front() == '[') {
            // Any other group header ends the main group, so Name lines of later groups, such as
            // those of desktop actions, survive.
            inMain = line == kMainGroup;
            out += line + "\n";
            if (inMain && !found) {
                out += "Name=" + vanto::win32::desktopEntryString(name) + "\n";
                found = true;
            }
        } else if (!(inMain && isNameKey(line))) {
            out += line + "\n";
        }
    }
    return found ? out : std::string();
}

void refreshAutoPlayHandlers(const SAutoPlayRefresh& refresh) {
    if ((refresh.handlers & kAutoPlayRefreshBit) == 0 || !refresh.localize) {
        return;
    }
    for (const SAutoPlayHandler& handler : autoPlayHandlers()) {
        // A mask with bits 1 and 3 set (2 + 8) refreshes the burn and rip entries and passes over
        // copy, whose value is 4.
        if ((refresh.handlers & (1u << handler.bit)) == 0) {
            continue;
        }
        const std::string id = refresh.appUserModelId + handler.suffix;
        const std::string name =
            utf8(withMedium(refresh.localize(handler.textKey, handler.englishText)));
        std::string text;
        // An existing entry keeps everything but its name, its Exec line included; programPath and
        // iconFile go only into entries built anew.
        if (const std::optional<std::string> existing = vanto::win32::readUserDesktopEntry(id)) {
            text = withEntryName(*existing, name);
        }
        if (text.empty()) {
            text = autoPlayEntryText(handler, refresh.programPath, refresh.iconFile, name);
        }
        vanto::win32::writeUserDesktopEntry(id, text);
    }
}
