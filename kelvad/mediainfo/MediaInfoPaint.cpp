/*
 * Turns the state of a medium panel model into the ordered list of items to paint: a heading, then
 * a picture with a few lines, a plain list of lines, or nothing more. Disc type numbers become
 * picture names through a table of ranges, and texts are looked up with an English default before
 * their placeholders are filled. Painting only reads the model, so an update has to set the
 * picture and the stored lines first; the disc type line is built afresh on each call.
 */
#include <algorithm>
#include <iterator>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/mediainfo/MediaInfoHost.h"
#include "kelvad/mediainfo/MediaInfoModel.h"
#include "kelvad/mediainfo/MediaInfoTexts.h"
#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"

namespace kelvat {
namespace {

using vorx::Ref;

// Both bounds are inclusive, so a row with equal bounds stands for one disc type.
struct SPictureName {
    std::int32_t first;
    std::int32_t last;
    const char16_t* name;
};
// The ranges cover 0 to 19 without gap or overlap, so the order of the rows does not matter. A new
// row that overlaps another would win only if it stands first.
constexpr SPictureName kPictures[] = {
    {0, 1, u"medium_cd-r"},     {2, 2, u"medium_cd-rw"},    {3, 3, u"medium_dvd+r"},
    {4, 4, u"medium_dvd-ram"},  {5, 5, u"medium_dvd-r"},    {6, 6, u"medium_dvd+r"},
    {7, 7, u"medium_dvd-rw"},   {8, 8, u"medium_dvd+rw"},   {9, 9, u"medium_dvd+r"},
    {10, 10, u"medium_dvd-rw"}, {11, 12, u"medium_dvd-r"},  {13, 15, u"medium_bd-r"},
    {16, 16, u"medium_bd-re"},  {17, 19, u"medium_hd-dvd"},
};
constexpr std::int32_t kBluRayThreeLayers = 6;
constexpr std::int32_t kBluRayFourLayers = 7;

}  // namespace

std::u16string mediaInfoText(const char* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String::copyOf(english)).toStdU16String();
}

// The placeholder must not be empty, because an empty one is found at every position and the
// search would not end.
std::u16string replacePlaceholder(std::u16string text, std::u16string_view placeholder,
                                  const std::u16string& value) {
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::u16string::npos;) {
        text.replace(at, placeholder.size(), value);
        // Skips the inserted value, so a value that contains the placeholder is not replaced again
        // without end. With "CD-R" in "Disc type: %DISCTYPE%" the match is at 11 and the search
        // goes on at 15, the end of the text.
        at += value.size();
    }
    return text;
}

// Copies the text and leaves the object's reference to the caller. An object without text gives
// the same empty result as no object.
std::u16string engineText(vorx::IString* object) {
    const char16_t* const wide = object ? object->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

std::u16string CMediaInfoModel::PictureNameOf(std::int32_t discType, std::int32_t sizeClass) {
    // Has to come before the table, which knows nothing of size classes: type 14 with class 7 is
    // medium_bd-xl, but with class 4 it falls through to medium_bd-r.
    if (discType >= 13 && discType <= 16 &&
        (sizeClass == kBluRayThreeLayers || sizeClass == kBluRayFourLayers)) {
        return u"medium_bd-xl";
    }
    const auto* const found = std::find_if(
        std::begin(kPictures), std::end(kPictures),
        [&](const SPictureName& row) { return discType >= row.first && discType <= row.last; });
    return found != std::end(kPictures) ? found->name : u"";
}

std::u16string CMediaInfoModel::DiscTypeLine() const {
    IMediaInfoHost* const host = getMediaInfoHost();
    std::u16string name;
    if (host) {
        name = host->GetDiscTypeName(m_discType);
    } else {
        // The adopted reference lives until the end of the statement, so the text is copied before
        // the engine's object is released.
        name = engineText(Ref<vorx::IString>::adopt(GetStringFromDiscType(m_discType)).get());
    }
    return replacePlaceholder(mediaInfoText("CMediumInfo.DiscType", u"Disc type: %DISCTYPE%"),
                              u"%DISCTYPE%", name);
}

std::vector<SMediaInfoPaintItem> CMediaInfoModel::PaintItems() const {
    std::vector<SMediaInfoPaintItem> items;
    const auto line = [&](std::u16string value) { items.push_back({false, std::move(value)}); };
    line(mediaInfoText("CMediumInfo.MediaInfo", u"Medium information:"));
    // Picture mode without a loaded picture fails this test and falls to the next branch, which
    // lists the lines instead.
    if (m_mode == kMediaInfoModePicture && m_picture) {
        items.push_back({true, {}});
        line(DiscTypeLine());
        // Any state other than kMedium, such as kMDiscWithLogo, leaves the write speeds out beside
        // a picture.
        if (m_mediumState == kMedium && !m_writeSpeedLine.empty()) {
            line(m_writeSpeedLine);
        }
    } else if (m_mode == kMediaInfoModeLines || m_mode == kMediaInfoModePicture) {
        line(u" ");
        if (m_mediumState == kNoMedium) {
            line(mediaInfoText("CMediumInfo.NoMediumInserted", u"Not available"));
        } else {
            // The state has to be exactly kMedium for the disc type; the lines below need only be
            // non-empty.
            if (m_mediumState == kMedium) {
                line(DiscTypeLine());
            }
            for (const std::u16string* value : {&m_manufacturerIdLine, &m_manufacturerNameLine,
                                                &m_mediaIdLine, &m_writeSpeedLine}) {
                if (!value->empty()) {
                    line(*value);
                }
            }
        }
    }
    return items;
}

}  // namespace kelvat
