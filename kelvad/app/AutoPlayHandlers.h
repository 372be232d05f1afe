#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The suite's AutoPlay handlers: one desktop entry each, "<application id>-burn.desktop",
// "-copy" and "-rip", hidden from the menus, that the desktop offers when a medium of its
// x-content types arrives and that starts the program with its "-autoplay" options. Each time
// the main window has been shown, the entries of the selected handlers get their names in the
// current language; a missing entry is created. Failures stay silent.

struct SAutoPlayHandler {
    // The end of the entry's file name ("-burn").
    const char* suffix;
    // Its bit in the product's handler set.
    std::uint32_t bit;
    const char16_t* textKey;
    const char16_t* englishText;
    // The "-autoplay" options of the program's command line.
    std::vector<std::string> options;
    // Whether the medium's folder is handed on as "-selectdrive" (media that are mounted).
    bool selectsDrive;
    // The MimeType value.
    const char* mimeTypes;
};

// Burn (bit 1: blank discs), copy (bit 2: data, audio and video discs), rip (bit 3: audio
// CDs), in that order.
const std::vector<SAutoPlayHandler>& autoPlayHandlers();

// Bit 0 of the handler set: the refresh runs at all.
inline constexpr std::uint32_t kAutoPlayRefreshBit = 1;

// The whole desktop entry of a handler for the program at programPath, with its icon file
// (none when empty) and name.
std::string autoPlayEntryText(const SAutoPlayHandler& handler, const std::string& programPath,
                              const std::string& iconFile, const std::string& name);

// The entry's text with the Name of its "[Desktop Entry]" group replaced by name (added as the
// group's first key when it has none); the rest stays as it was. Empty when the text has no
// such group.
std::string withEntryName(const std::string& text, const std::string& name);

// What the refresh needs of the program.
struct SAutoPlayRefresh {
    // The product's handler set (bit 0 the refresh, bits 1-3 the handlers).
    std::uint32_t handlers = 0;
    // Names the entries' files.
    std::string appUserModelId;
    std::string programPath;
    std::string iconFile;
    // The localised text of a key, with its English default.
    std::function<std::u16string(const char16_t* key, const char16_t* english)> localize;
};

// Rewrites the names of the selected handlers' entries, creating missing ones; an entry that
// cannot be read or written is skipped silently.
void refreshAutoPlayHandlers(const SAutoPlayRefresh& refresh);
