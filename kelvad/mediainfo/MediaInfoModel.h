#pragma once
// The state of the medium information panel without a window: what it read of the engine's
// medium object (disc type, size class, M-Disc, manufacturer data, write speeds), the finished
// display lines, the medium picture or M-Disc logo, the link and the note for the companion
// control, and the list of what the panel paints from top to bottom. The window classes of
// kelvad/mediainfo/MediaInfoControl.h draw it. The picture comes from the current skin through
// the helpers' host, faults of the caller go to the run report. GUI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"
#include "vorx/Interface.h"

namespace kelvat {

// What the panel shows.
enum MediaInfoMode : std::int32_t {
    kMediaInfoModeUnset = -1,
    kMediaInfoModeHeading = 0,
    kMediaInfoModeLines = 1,
    kMediaInfoModePicture = 3,
};

// The state of the medium.
enum MediumState : std::int32_t {
    kNoMedium = -1,
    kMedium = 0,
    kMDiscWithLogo = 1,
};

// The kind of picture held.
enum MediumPictureKind : std::int32_t {
    kNoPicture = -1,
    kMediumPicture = 0,
    kMDiscLogo = 1,
};

// The insert purposes (of the owning insert page) that list no write speeds.
inline constexpr std::int32_t kPurposeWithoutSpeeds[] = {5, 12};

// One element of the paint, top to bottom: a line of text or the picture.
struct SMediaInfoPaintItem {
    bool picture = false;
    std::u16string text;
    friend bool operator==(const SMediaInfoPaintItem&, const SMediaInfoPaintItem&) = default;
};

// What the note control under the panel shows: a text and the link a click opens.
struct SMediaInfoNote {
    std::u16string text;
    std::u16string link;
    friend bool operator==(const SMediaInfoNote&, const SMediaInfoNote&) = default;
};

class CMediaInfoModel {
public:
    void SetInsertPurpose(std::int32_t purpose) { m_insertPurpose = purpose; }
    void SetMode(std::int32_t mode) { m_mode = mode; }
    // Whether the panel has a note control (the insert-and-options page binds one).
    void SetHasBuddy(bool hasBuddy) { m_hasBuddy = hasBuddy; }

    // Refills every field from the engine's medium object (a disc of vorx/Drive.h; null: no
    // medium). enabled is whether the panel window is enabled (a disabled panel shows no
    // picture). Only a loaded M-Disc logo survives from the medium before, and only while the
    // medium is an M-Disc.
    void UpdateFromMedium(vorx::IInterface* medium, bool enabled);

    // What the panel paints while enabled (the heading first).
    std::vector<SMediaInfoPaintItem> PaintItems() const;
    // What the note control shows: the M-Disc note in picture mode with a buddy, else nothing.
    const SMediaInfoNote& Note() const { return m_note; }
    // The address a click on the panel opens; empty: no link (and no hand cursor).
    const std::u16string& Link() const { return m_link; }

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetMediumState() const { return m_mediumState; }
    std::int32_t GetDiscType() const { return m_discType; }
    std::int32_t GetSizeClass() const { return m_sizeClass; }
    bool IsMDisc() const { return m_mDisc; }
    std::int32_t GetPictureKind() const { return m_pictureKind; }
    // The picture (half its file's size, scaled to the screen), null for none.
    const vanto::P<vanto::gui::IImage>& GetPicture() const { return m_picture; }
    // The skin picture name of the picture held, empty for none.
    const std::u16string& GetPictureName() const { return m_pictureName; }
    const std::u16string& GetManufacturerIdLine() const { return m_manufacturerIdLine; }
    const std::u16string& GetManufacturerNameLine() const { return m_manufacturerNameLine; }
    const std::u16string& GetMediaIdLine() const { return m_mediaIdLine; }
    const std::u16string& GetWriteSpeedLine() const { return m_writeSpeedLine; }

    // The skin picture of a disc type and size class; empty for types without one.
    static std::u16string PictureNameOf(std::int32_t discType, std::int32_t sizeClass);

private:
    void Reset();
    void ReadMedium(vorx::IInterface* medium);
    void ReadWriteSpeeds(vorx::IInterface* medium, vorx::IInterface* discInfo);
    void UpdateNote(bool enabled);
    void UpdateMediaDependingInfos(bool enabled);
    bool LoadPicture(const std::u16string& name);
    std::u16string DiscTypeLine() const;

    std::int32_t m_insertPurpose = -1;
    std::int32_t m_mode = kMediaInfoModeUnset;
    bool m_hasBuddy = false;
    std::int32_t m_mediumState = kNoMedium;
    std::int32_t m_discType = -1;
    std::int32_t m_sizeClass = -1;
    bool m_mDisc = false;
    std::u16string m_manufacturerId;
    std::u16string m_manufacturerName;
    std::u16string m_mediaId;
    std::u16string m_manufacturerIdLine;
    std::u16string m_manufacturerNameLine;
    std::u16string m_mediaIdLine;
    std::u16string m_writeSpeedLine;
    vanto::P<vanto::gui::IImage> m_picture;
    std::int32_t m_pictureKind = kNoPicture;
    std::u16string m_pictureName;
    std::u16string m_link;
    SMediaInfoNote m_note;
};

}  // namespace kelvat
