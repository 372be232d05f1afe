#include "kelvad/mediainfo/MediaInfoModel.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/mediainfo/MediaInfoHost.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/Cast.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/RGBAImage.h"
#include "vorx/Drive.h"
#include "vorx/WriteSpeedDescriptor.h"

namespace kelvat {
namespace {

using vorx::Ref;

constexpr std::int64_t kBlockBytes = 2048;

std::u16string text(const char* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String::copyOf(english)).toStdU16String();
}

std::u16string replaced(std::u16string text, std::u16string_view placeholder,
                        const std::u16string& value) {
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::u16string::npos;) {
        text.replace(at, placeholder.size(), value);
        at += value.size();
    }
    return text;
}

std::u16string wideOf(vorx::IString* object) {
    const char16_t* const wide = object ? object->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

std::u16string speedText(double factor) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fx", factor);
    return vanto::String(buffer).toStdU16String();
}

void reportError(const std::string& message) {
    IAppServices* const services = getAppServices();
    CSessionReport* const report = services ? services->GetSessionReport() : nullptr;
    if (report) {
        report->AddError(message);
    }
}

struct SPictureName {
    std::int32_t first;
    std::int32_t last;
    const char16_t* name;
};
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

std::u16string CMediaInfoModel::PictureNameOf(std::int32_t discType, std::int32_t sizeClass) {
    if (discType >= 13 && discType <= 16 &&
        (sizeClass == kBluRayThreeLayers || sizeClass == kBluRayFourLayers)) {
        return u"medium_bd-xl";
    }
    const auto* const found = std::find_if(
        std::begin(kPictures), std::end(kPictures),
        [&](const SPictureName& row) { return discType >= row.first && discType <= row.last; });
    return found != std::end(kPictures) ? found->name : u"";
}

void CMediaInfoModel::UpdateFromMedium(vorx::IInterface* medium, bool enabled) {
    if (m_mode == kMediaInfoModeUnset) {
        // A fault of the owning page, not of the user: recorded, and the update goes on.
        reportError("internal development error - invalid mode for Media Info Control");
    }
    Reset();
    if (medium) {
        ReadMedium(medium);
    }
    UpdateNote(enabled);
}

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
    m_discType = disc ? disc->GetDiscType() : (info ? info->GetDiscType() : -1);
    const std::int64_t capacity = info ? info->GetCapacity() * kBlockBytes : 0;
    IMediaInfoHost* const host = getMediaInfoHost();
    m_sizeClass = host ? host->GetDiscSizeClass(m_discType, capacity) : -1;
    m_mDisc = disc && disc->IsMDisc();

    if (disc) {
        const auto identity = Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
            disc->GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
        if (identity) {
            m_manufacturerId =
                wideOf(Ref<vorx::IString>::adopt(identity->GetManufacturerId()).get());
            m_manufacturerName =
                wideOf(Ref<vorx::IString>::adopt(identity->GetManufacturerName()).get());
            m_mediaId = wideOf(Ref<vorx::IString>::adopt(identity->GetMediaId()).get());
        }
    }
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
        if (!line.value.empty()) {
            line.line = replaced(text(line.key, line.english), line.placeholder, line.value);
        }
    }
    if (info && std::find(std::begin(kPurposeWithoutSpeeds), std::end(kPurposeWithoutSpeeds),
                          m_insertPurpose) == std::end(kPurposeWithoutSpeeds)) {
        ReadWriteSpeeds(disc.get(), info.get());
    }
}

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
        if (!descriptor) {
            continue;
        }
        const double speed = descriptor->GetSpeedX();
        low = low ? std::min(*low, speed) : speed;
        high = high ? std::max(*high, speed) : speed;
    }
    if (!low) {
        return;
    }
    if (speedText(*low) == speedText(*high)) {
        m_writeSpeedLine =
            replaced(text("CMediumInfo.SingleWriteSpeed", u"Write speed: %WRITESPEEDS%"),
                     u"%WRITESPEEDS%", speedText(*low));
    } else {
        m_writeSpeedLine =
            replaced(replaced(text("CMediumInfo.TwoWriteSpeeds",
                                   u"Write speeds: %LOWWRITESPEED%...%HIGHWRITESPEED%"),
                              u"%LOWWRITESPEED%", speedText(*low)),
                     u"%HIGHWRITESPEED%", speedText(*high));
    }
}

void CMediaInfoModel::UpdateNote(bool enabled) {
    if (m_mode != kMediaInfoModePicture) {
        return;
    }
    UpdateMediaDependingInfos(enabled);
    m_link.clear();
    if (!m_hasBuddy || m_mediumState != kMDiscWithLogo) {
        m_note = {};
        return;
    }
    IMediaInfoHost* const host = getMediaInfoHost();
    m_link = host ? host->GetMDiscCompatibilityPage() : kDefaultMDiscCompatibilityPage;
    m_note.link = m_link;
    m_note.text = text("CMediumInfo.Disclaimer.MDisc",
                       (u"Look for the M-Disc logo on this drive or check this drive model for "
                        u"M-Disc drive compatibility at " +
                        m_link)
                           .c_str());
}

void CMediaInfoModel::UpdateMediaDependingInfos(bool enabled) {
    if (!enabled) {
        m_picture = nullptr;
        m_pictureKind = kNoPicture;
        m_pictureName.clear();
        return;
    }
    if (m_mDisc) {
        if (m_pictureKind == kMDiscLogo && m_picture) {
            // The logo already shown stays, and so does the M-Disc state it stands for.
            m_mediumState = kMDiscWithLogo;
            return;
        }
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
    if (name != m_pictureName || !m_picture) {
        if (name.empty() || !LoadPicture(name)) {
            m_picture = nullptr;
            m_pictureName.clear();
        }
    }
}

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
    rgba->resize(vanto::gui::scaleToDpi(size.width / 2), vanto::gui::scaleToDpi(size.height / 2),
                 vanto::gui::IRGBAImage::kScaleGamma);
    m_picture = image;
    m_pictureName = name;
    return true;
}

std::u16string CMediaInfoModel::DiscTypeLine() const {
    IMediaInfoHost* const host = getMediaInfoHost();
    std::u16string name;
    if (host) {
        name = host->GetDiscTypeName(m_discType);
    } else {
        name = wideOf(Ref<vorx::IString>::adopt(GetStringFromDiscType(m_discType)).get());
    }
    return replaced(text("CMediumInfo.DiscType", u"Disc type: %DISCTYPE%"), u"%DISCTYPE%", name);
}

std::vector<SMediaInfoPaintItem> CMediaInfoModel::PaintItems() const {
    std::vector<SMediaInfoPaintItem> items;
    const auto line = [&](std::u16string value) { items.push_back({false, std::move(value)}); };
    line(text("CMediumInfo.MediaInfo", u"Medium information:"));
    if (m_mode == kMediaInfoModePicture && m_picture) {
        items.push_back({true, {}});
        line(DiscTypeLine());
        if (m_mediumState == kMedium && !m_writeSpeedLine.empty()) {
            line(m_writeSpeedLine);
        }
    } else if (m_mode == kMediaInfoModeLines || m_mode == kMediaInfoModePicture) {
        line(u" ");
        if (m_mediumState == kNoMedium) {
            line(text("CMediumInfo.NoMediumInserted", u"Not available"));
        } else {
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
