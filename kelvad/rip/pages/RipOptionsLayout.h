#pragma once
// Where the controls of the rip options page go for a page size: a left column with the album
// picture and the naming check boxes, a right column with the format, the encoder summary, the
// codec picture, the output folder, the folder preview and the naming string. The column and
// the upper band grow in steps with the page. Window-free.

#include <cstdint>
#include <map>
#include <optional>

struct SRipRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const SRipRect&) const = default;
};

struct SRipSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The control ids the page lays out.
namespace ripoptionids {
inline constexpr int kAlbumGroup = 1414;
inline constexpr int kCover = 1432;
inline constexpr int kAlbumText = 1431;
inline constexpr int kOutputGroup = 1415;
inline constexpr int kFormat = 1191;
inline constexpr int kSummary = 1129;
inline constexpr int kCodecPicture = 1104;
inline constexpr int kChangeOptions = 1201;
inline constexpr int kFolderGroup = 1416;
inline constexpr int kPath = 1196;
inline constexpr int kBrowse = 1103;
inline constexpr int kPreview = 1105;
inline constexpr int kPathParamsGroup = 1417;
inline constexpr int kFolderAlbum = 1372;
inline constexpr int kFolderArtist = 1371;
inline constexpr int kFileParamsGroup = 1480;
inline constexpr int kTrackNumber = 1370;
inline constexpr int kFileArtist = 1396;
inline constexpr int kFileAlbum = 1395;
inline constexpr int kCustomize = 1397;
inline constexpr int kNamingString = 1197;
inline constexpr int kAddPlaceholder = 1106;
}  // namespace ripoptionids

struct SRipOptionsLayout {
    // The left column's width and the upper band's height.
    std::int32_t columnWidth = 0;
    std::int32_t bandHeight = 0;
    // Control id to its rectangle in page coordinates; no width or height is below 0.
    std::map<int, SRipRect> rects;
};

// The layout of a page of width x height pixels at the DPI; the codec picture's rectangle is
// there only when its size is given.
SRipOptionsLayout layoutRipOptions(std::int32_t width, std::int32_t height, std::int32_t dpi,
                                   std::optional<SRipSize> codecPicture);
