/*
 * Turns drive kind, codec and playlist bits into display names through three constant tables and
 * one shared search. A table row pairs a bit with a text key and an English default, and both go
 * to the text lookup. The drive names add a fallback for values without a row.
 */
#include "cwz/data/KindNames.h"

#include <array>

#include "cwz/data/Vocabulary.h"
#include "wxutil/WxText.h"

namespace cwz::data {

namespace {

struct SName {
    std::uint32_t bit;
    const char16_t* key;
    const char16_t* english;
};

constexpr std::array<SName, 4> kDriveKinds{{
    {kDriveCd, u"cwz.DriveType.cd", u"CD"},
    {kDriveDvd, u"cwz.DriveType.dvd", u"DVD"},
    {kDriveSd, u"cwz.DriveType.sd", u"SD card"},
    {kDriveUsb, u"cwz.DriveType.usb", u"USB stick"},
}};

// The row order is also the order of the names in codecListText.
constexpr std::array<SName, 6> kCodecs{{
    {kCodecMp3, u"cwz.Codec.mp3.Name", u"mp3"},
    {kCodecAac, u"cwz.Codec.aac.Name", u"m4a"},
    {kCodecWma, u"cwz.Codec.wma.Name", u"wma"},
    {kCodecFlac, u"cwz.Codec.flac.Name", u"flac"},
    {kCodecWav, u"cwz.Codec.wav.Name", u"wav"},
    {kCodecOgg, u"cwz.Codec.ogg.Name", u"ogg"},
}};

constexpr std::array<SName, 2> kPlaylists{{
    {kPlaylistM3u, u"cwz.Playlist.m3u.Name", u"m3u"},
    {kPlaylistPls, u"cwz.Playlist.pls.Name", u"pls"},
}};

template <std::size_t N>
wxString lookup(const std::array<SName, N>& table, std::uint32_t bit) {
    for (const SName& name : table) {
        // Tests for equality, not for a set bit, so a value combining two bits finds no row and
        // gives an empty string.
        if (name.bit == bit) {
            return wxutil::lookupWxText(name.key, name.english);
        }
    }
    return wxString();
}

}  // namespace

wxString driveKindName(std::uint32_t kind) {
    // 0x1234 is looked up as 0x34.
    const wxString name = lookup(kDriveKinds, kind & 0xFF);
    return name.empty() ? wxutil::lookupWxText(u"cwz.DriveType.all", u"All drives") : name;
}

wxString codecName(std::uint32_t bit) {
    return lookup(kCodecs, bit);
}

wxString codecListText(std::uint32_t mask) {
    if (mask == 0) {
        return wxutil::lookupWxText(u"cwz.Codec.None", u"none");
    }
    wxString text;
    for (const SName& codec : kCodecs) {
        if ((mask & codec.bit) != 0) {
            text += wxT(", ") + codecName(codec.bit);
        }
    }
    // Each name was added behind a comma and a space, so the first two characters go: ", mp3,
    // flac" becomes "mp3, flac". A mask of unknown bits alone gives an empty string, not "none".
    return text.Mid(2);
}

wxString playlistTypeName(std::uint32_t bit) {
    return lookup(kPlaylists, bit);
}

}  // namespace cwz::data
