/*
 * Turns a medium object into display lines, a picture, a link and a note. An update resets the
 * values read earlier, reads the medium if there is one, and then settles picture and note, in
 * that order, because the picture depends on the disc type, size class and M-Disc flag just read,
 * and the note on whether the logo could be loaded. Picture, picture kind and picture name outlive
 * the reset, which lets an unchanged picture be reused without loading and scaling it again.
 */
#include "kelvad/mediainfo/MediaInfoModel.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "kelvad/mediainfo/MediaInfoHost.h"
#include "kelvad/mediainfo/MediaInfoTexts.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/Cast.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "vorx/Drive.h"
#include "vorx/WriteSpeedDescriptor.h"

namespace kelvat {
namespace {

using vorx::Ref;

constexpr std::int64_t kBlockBytes = 2048;

// Rounds to one decimal, so 4 becomes 4.0x and 3.98 does too.
std::u16string speedText(double factor) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fx", factor);
    return vanto::String(buffer).toStdU16String();
}

// Without services or a report the message is dropped.
void reportError(const std::string& message) {
    IAppServices* const services = getAppServices();
    CSessionReport* const report = services ? services->GetSessionReport() : nullptr;
    if (report) {
        report->AddError(message);
    }
}

}  // namespace

void CMediaInfoModel::UpdateFromMedium(vorx::IInterface* medium, bool enabled) {
    if (m_mode == kMediaInfoModeUnset) {
        // A fault of the owning page, not of the user: recorded, and the update goes on.
        reportError("internal development error - invalid mode for Media Info Control");
    }
    Reset();
    if (medium) {
        ReadMedium(medium);
    }
    // Runs without a medium as well, so that a picture of the previous medium is replaced or
    // removed in picture mode.
    UpdateNote(enabled);
}

// Leaves the picture, its kind and its name alone, since UpdateMediaDependingInfos compares them
// with what the new medium needs. Mode, purpose and the buddy flag are the owner's settings and
// stay too.
void CMediaInfoModel::Reset() {
    m_mediumState = kNoMedium;
    m_discType = -1;
    m_sizeClass = -1;
    m_mDisc = false;
    m_manufacturerId.clear();
    m_manufacturerName.clear();
    m_mediaId.clear();
    m_manufacturerIdLine.clear();
    m_manufacturerNameLine.clear();
    m_mediaIdLine.clear();
    m_writeSpeedLine.clear();
    m_link.clear();
    m_note = {};
}

void CMediaInfoModel::ReadMedium(vorx::IInterface* medium) {
    m_mediumState = kMedium;
    const auto disc = vorx::query<vorx::IDisc>(medium, vorx::kIdDisc);
    const auto info = vorx::query<vorx::IDiscInfo>(medium, vorx::kIdDiscInfo);
    // The disc object is asked first and the disc information is the fallback; -1 means neither
    // interface was available.
    m_discType = disc ? disc->GetDiscType() : (info ? info->GetDiscType() : -1);
    // The capacity comes in blocks: 2295104 blocks give 4700372992 bytes. Without disc information
    // the size class is asked for with 0 bytes.
    const std::int64_t capacity = info ? info->GetCapacity() * kBlockBytes : 0;
    IMediaInfoHost* const host = getMediaInfoHost();
    m_sizeClass = host ? host->GetDiscSizeClass(m_discType, capacity) : -1;
    m_mDisc = disc && disc->IsMDisc();

    if (disc) {
        // The static cast relies on the interface id passed in the same call; the two must be
        // changed together. The result and its strings are adopted, so their references are
        // released here.
        const auto identity = Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
            disc->GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
        if (identity) {
            m_manufacturerId =
                engineText(Ref<vorx::IString>::adopt(identity->GetManufacturerId()).get());
            m_manufacturerName =
                engineText(Ref<vorx::IString>::adopt(identity->GetManufacturerName()).get());
            m_mediaId = engineText(Ref<vorx::IString>::adopt(identity->GetMediaId()).get());
        }
    }
    // The rows hold references to the members, so writing to line.line fills the member itself
    // even though the table is const.
    const struct {
        const std::u16string& value;
        std::u16string& line;
        const char* key;
        const char16_t* english;
        const char16_t* placeholder;
    } lines[] = {
        {m_manufacturerId, m_manufacturerIdLine, "CMediumInfo.ManufacturerId",
         u"Manufacturer id: %MID%", u"%MID%"},
        {m_manufacturerName, m_manufacturerNameLine, "CMediumInfo.ManufacturerName",
         u"Manufacturer name: %MNAME%", u"%MNAME%"},
        {m_mediaId, m_mediaIdLine, "CMediumInfo.MediaId", u"Media id: %MEDIAID%", u"%MEDIAID%"},
    };
    for (const auto& line : lines) {
        // An empty value leaves its line empty instead of showing a label with nothing after it. A
        // media id of ABC gives "Media id: ABC" with the English text.
        if (!line.value.empty()) {
            line.line = replacePlaceholder(mediaInfoText(line.key, line.english), line.placeholder,
                                           line.value);
        }
    }
    if (info && std::find(std::begin(kPurposeWithoutSpeeds), std::end(kPurposeWithoutSpeeds),
                          m_insertPurpose) == std::end(kPurposeWithoutSpeeds)) {
        ReadWriteSpeeds(disc.get(), info.get());
    }
}

// Sets the speed line only if the drive is a recorder and at least one speed was read; otherwise
// it stays empty from Reset. discInfo must really be an IDiscInfo, because it is cast without a
// query.
void CMediaInfoModel::ReadWriteSpeeds(vorx::IInterface* medium, vorx::IInterface* discInfo) {
    // Only a drive that writes offers write speeds.
    const auto disc = vorx::query<vorx::IDisc>(medium, vorx::kIdDisc);
    const auto drive = disc ? Ref<vorx::IDrive>::adopt(disc->GetDrive()) : Ref<vorx::IDrive>();
    if (!drive || !vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder)) {
        return;
    }
    auto* const info = static_cast<vorx::IDiscInfo*>(discInfo);
    const auto speeds = Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds());
    if (!speeds) {
        return;
    }
    // Drives list their speeds in either order: the range is the slowest to the fastest.
    std::optional<double> low;
    std::optional<double> high;
    speeds->Reset();
    while (speeds->HasMore()) {
        const auto descriptor = Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        // A missing descriptor is passed over and does not end the listing.
        if (!descriptor) {
            continue;
        }
        const double speed = descriptor->GetSpeedX();
        // Both bounds are set in the same pass, so testing low alone afterwards also covers high.
        // Speeds of 8, 2 and 4 give 2 and 8.
        low = low ? std::min(*low, speed) : speed;
        high = high ? std::max(*high, speed) : speed;
    }
    if (!low) {
        return;
    }
    // Compares the displayed texts, not the numbers: 3.98 and 4.02 both read 4.0x and so make a
    // single speed, not a range with equal ends.
    if (speedText(*low) == speedText(*high)) {
        m_writeSpeedLine = replacePlaceholder(
            mediaInfoText("CMediumInfo.SingleWriteSpeed", u"Write speed: %WRITESPEEDS%"),
            u"%WRITESPEEDS%", speedText(*low));
    } else {
        m_writeSpeedLine = replacePlaceholder(
            replacePlaceholder(mediaInfoText("CMediumInfo.TwoWriteSpeeds",
                                             u"Write speeds: %LOWWRITESPEED%...%HIGHWRITESPEED%"),
                               u"%LOWWRITESPEED%", speedText(*low)),
            u"%HIGHWRITESPEED%", speedText(*high));
    }
}

// Outside picture mode nothing is done here: link and note are already empty from Reset, and a
// picture loaded earlier stays held.
void CMediaInfoModel::UpdateNote(bool enabled) {
    if (m_mode != kMediaInfoModePicture) {
        return;
    }
    // Has to come before the test below, because it is what raises the medium state to
    // kMDiscWithLogo.
    UpdateMediaDependingInfos(enabled);
    m_link.clear();
    // Without a note control the panel itself gets no link either, even for an M-Disc.
    if (!m_hasBuddy || m_mediumState != kMDiscWithLogo) {
        m_note = {};
        return;
    }
    IMediaInfoHost* const host = getMediaInfoHost();
    // Set before the text is built, since the English note ends with this address.
    m_link = host ? host->GetMDiscCompatibilityPage() : kDefaultMDiscCompatibilityPage;
    m_note.link = m_link;
    m_note.text =
        mediaInfoText("CMediumInfo.Disclaimer.MDisc",
                      (u"Look for the M-Disc logo on this drive or check this drive model for "
                       u"M-Disc drive compatibility at " +
                       m_link)
                          .c_str());
}

// Chooses between no picture, the M-Disc logo and the medium picture, and loads only when the held
// one does not match. A disabled panel drops its picture and never reaches the logo state, so it
// gets no note or link.
void CMediaInfoModel::UpdateMediaDependingInfos(bool enabled) {
    if (!enabled) {
        m_picture = nullptr;
        m_pictureKind = kNoPicture;
        m_pictureName.clear();
        return;
    }
    if (m_mDisc) {
        // Reset has put the state back to kMedium, so it must be raised again even though nothing
        // is loaded.
        if (m_pictureKind == kMDiscLogo && m_picture) {
            // The logo already shown stays, and so does the M-Disc state it stands for.
            m_mediumState = kMDiscWithLogo;
            return;
        }
        // If loading fails, the kind says logo but the picture is null; the test above then fails
        // at the next update and the load is tried again.
        m_pictureKind = kMDiscLogo;
        if (LoadPicture(u"mdisc_logo")) {
            m_mediumState = kMDiscWithLogo;
        } else {
            reportError("CMediaInfoControl::updateMediaDependingInfos - could not load mdisc logo");
        }
        return;
    }
    m_pictureKind = kMediumPicture;
    const std::u16string name = PictureNameOf(m_discType, m_sizeClass);
    // After an M-Disc the held name is that of the logo, so a different medium picture name causes
    // a load. An empty name removes the held picture without asking the skin.
    if (name != m_pictureName || !m_picture) {
        if (name.empty() || !LoadPicture(name)) {
            m_picture = nullptr;
            m_pictureName.clear();
        }
    }
}

// Clears the old picture first, so that a failed load or a thrown cast error leaves none behind,
// and stores the new one only after scaling.
bool CMediaInfoModel::LoadPicture(const std::u16string& name) {
    m_picture = nullptr;
    m_pictureName.clear();
    IUtilHost* const host = getUtilHost();
    vanto::P<vanto::gui::IImage> image = host ? host->LoadSkinImage(name, true) : nullptr;
    if (!image) {
        return false;
    }
    // Raises the framework's cast error for a picture that is no RGBA image.
    auto* const rgba = vanto::strictCast<vanto::gui::IRGBAImage>(image.get());
    const vanto::CSize size = rgba->getSize();
    // The skin's picture is shared with every other user of the image cache: the panel scales a
    // copy of its own (scaling the shared one halved it again for every panel that loaded it).
    const auto own =
        vanto::newObject<vanto::gui::CRGBAImage>(*image, vanto::gui::CRGBAPixelFormat::bgra32());
    // Halves with integer division, then scales: 200 by 101 becomes 100 by 50, and at 150 percent
    // scaling 150 by 75.
    own->resize(vanto::gui::scaleToDpi(size.width / 2), vanto::gui::scaleToDpi(size.height / 2),
                vanto::gui::IRGBAImage::kScaleGamma);
    m_picture = own;
    m_pictureName = name;
    return true;
}

}  // namespace kelvat
