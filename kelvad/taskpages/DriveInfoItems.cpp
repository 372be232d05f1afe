#include "kelvad/taskpages/DriveInfoItems.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>

#include <wx/string.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/mediainfo/DiscStructureSnapshot.h"
#include "kelvad/mediainfo/MediaInfoTexts.h"
#include "kelvad/util/FormatHelpers.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "wxutil/WxText.h"

namespace kelvat {
namespace {

using vorx::Ref;

constexpr std::int64_t kDefaultBlockSize = 2048;

using Values = std::initializer_list<std::pair<std::u16string_view, std::u16string>>;

// The key's text with every placeholder filled in.
SInfoItem item(const char* key, const char16_t* english, Values values = {}) {
    std::u16string text = mediaInfoText(key, english);
    for (const auto& [placeholder, value] : values) {
        text = replacePlaceholder(std::move(text), placeholder, value);
    }
    return {std::move(text), false, {}};
}

std::u16string yesNo(bool value) {
    return value ? mediaInfoText("Global.YesNo.Yes", u"Yes")
                 : mediaInfoText("Global.YesNo.No", u"No");
}

std::u16string ascii(const char* text) {
    return std::u16string(text, text + std::strlen(text));
}

// A narrow text of the device record, read within its field: UTF-8 as the system names its
// devices, Latin-1 when the bytes are not UTF-8.
std::u16string recordText(const std::uint8_t* record, std::uint32_t offset, std::uint32_t field) {
    const char* const begin = reinterpret_cast<const char*>(record + offset);
    const std::size_t length = ::strnlen(begin, field);
    wxString text = wxString::FromUTF8(begin, length);
    if (text.empty() && length > 0) {
        text = wxString(begin, wxConvISO8859_1, length);
    }
    return wxutil::fromWxString(text).toStdU16String();
}

std::u16string trimmed(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// "N bytes (size)" as the byte items show it: the count and its size text.
Values::value_type countOf(std::int64_t bytes) {
    return {u"%CAPACITYBYTE%", formatNumber(bytes)};
}
Values::value_type sizeOf(std::int64_t bytes) {
    return {u"%CAPACITY%", formatSize(bytes, 2)};
}

std::u16string msf(std::int32_t minutes, std::int32_t seconds, std::int32_t frames) {
    char text[48];
    std::snprintf(text, sizeof text, "%d:%d:%d", minutes, seconds, frames);
    return ascii(text);
}

std::u16string speedText(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", factor);
    return ascii(text);
}

void addIdentity(vorx::IDisc& disc, std::int64_t blockSize, SInfoItem& root) {
    const auto identity = Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
        disc.GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
    if (!identity) {
        return;
    }
    const struct {
        std::u16string value;
        const char* key;
        const char16_t* english;
        const char16_t* placeholder;
    } texts[] = {
        {engineText(Ref<vorx::IString>::adopt(identity->GetManufacturerName()).get()),
         "CMediaInfo.Medium.ManufacturerName", u"Manufacturer Name: %MNAME%", u"%MNAME%"},
        {engineText(Ref<vorx::IString>::adopt(identity->GetManufacturerId()).get()),
         "CMediaInfo.Medium.ManufacturerId", u"Manufacturer Id: %MID%", u"%MID%"},
        {engineText(Ref<vorx::IString>::adopt(identity->GetMediaId()).get()),
         "CMediaInfo.Medium.MediaId", u"Media id: %MEDIAID%", u"%MEDIAID%"},
    };
    for (const auto& text : texts) {
        if (!text.value.empty()) {
            root.children.push_back(item(text.key, text.english, {{text.placeholder, text.value}}));
        }
    }
    const std::int64_t freeBlocks = identity->GetFreeBlocks();
    if (freeBlocks <= 0) {
        root.children.push_back(
            item("CMediaInfo.Medium.Capacity", u"Free space: %CAPACITY%", {sizeOf(0)}));
        return;
    }
    root.children.push_back(item("CMediaInfo.Medium.CapacityBlocks",
                                 u"Free space: %CAPACITY% blocks",
                                 {{u"%CAPACITY%", formatNumber(freeBlocks)}}));
    const std::int64_t freeBytes = freeBlocks * blockSize;
    root.children.push_back(item("CMediaInfo.Medium.CapacityEx",
                                 u"Free space: %CAPACITYBYTE% bytes (%CAPACITY%)",
                                 {countOf(freeBytes), sizeOf(freeBytes)}));
}

void addWriteSpeeds(vorx::IDisc& disc, vorx::IDiscInfo& info, SInfoItem& root) {
    const auto status = Ref<vorx::IDiscStatus>::adopt(disc.GetStatus());
    if (!status || !status->IsWritable()) {
        return;
    }
    const auto speeds = Ref<vorx::IEnum>::adopt(info.GetWriteSpeeds());
    if (!speeds) {
        return;
    }
    std::vector<std::u16string> texts;
    speeds->Reset();
    while (speeds->HasMore()) {
        const auto speed = Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        if (speed) {
            texts.push_back(speedText(speed->GetSpeedX()));
        }
    }
    if (texts.size() >= 2) {
        root.children.push_back(item(
            "CMediaInfo.Medium.TwoWriteSpeeds", u"Write speeds: %LOWWRITESPEED%...%HIGHWRITESPEED%",
            {{u"%LOWWRITESPEED%", texts.front()}, {u"%HIGHWRITESPEED%", texts.back()}}));
    } else if (texts.size() == 1) {
        root.children.push_back(item("CMediaInfo.Medium.SingleWriteSpeed",
                                     u"Write speed: %WRITESPEEDS%",
                                     {{u"%WRITESPEEDS%", texts.front()}}));
    }
}

// The names of the readable file systems, joined by ", ".
std::u16string fileSystemList(vorx::IDisc& disc, std::int32_t udfRevision) {
    std::set<std::int32_t> kinds;
    if (const auto systems = Ref<vorx::IEnum>::adopt(disc.EnumFilesystems())) {
        systems->Reset();
        while (systems->HasMore()) {
            const auto descriptor =
                Ref<vorx::IFilesystemDescriptor>::adopt(static_cast<vorx::IFilesystemDescriptor*>(
                    systems->Next(vorx::kIdFilesystemDescriptor)));
            if (descriptor && descriptor->GetState() == 1) {
                kinds.insert(descriptor->GetKind());
            }
        }
    }
    const auto has = [&kinds](std::int32_t kind) { return kinds.count(kind) != 0; };
    std::u16string list;
    if (has(vorx::kFilesystemFat)) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.FAT", u"FAT"));
    }
    const bool iso = has(vorx::kFilesystemIso9660);
    const bool joliet = has(vorx::kFilesystemJoliet);
    if (iso && joliet) {
        list =
            joinWithComma(list, mediaInfoText("CMediaInfo.Medium.ISOJoliet", u"ISO9660 / Joliet"));
    } else if (iso) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.ISO", u"ISO9660"));
    } else if (joliet) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.Joliet", u"Joliet"));
    }
    if (has(vorx::kFilesystemUdf)) {
        list = joinWithComma(
            list, udfRevision > 0
                      ? replacePlaceholder(
                            mediaInfoText("CMediaInfo.Medium.UDFVersion", u"UDF %VERSION%"),
                            u"%VERSION%", ascii(std::to_string(udfRevision).c_str()))
                      : mediaInfoText("CMediaInfo.Medium.UDF", u"UDF"));
    }
    if (has(vorx::kFilesystemHfs)) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.HFS", u"HFS"));
    }
    return list;
}

void addFileSystems(vorx::IDisc& disc, SInfoItem& root) {
    const auto view = Ref<vorx::IDiscFilesystemInfo>::adopt(static_cast<vorx::IDiscFilesystemInfo*>(
        disc.GetInfoObject(vorx::kInfoFilesystems, vorx::kIdDiscFilesystemInfo)));
    const std::int32_t udfRevision = view ? view->GetUdfRevision() : -1;
    const bool bootable = view && view->HasBootRecord();
    const std::u16string list = fileSystemList(disc, udfRevision);
    if (list.empty()) {
        return;
    }
    SInfoItem systems =
        item("CMediaInfo.Medium.FileSystems", u"Filesystems : %SYSTEMS%", {{u"%SYSTEMS%", list}});
    if (disc.GetHiddenTrackState() == 1) {
        systems.children.push_back(
            item("CMediaInfo.Medium.HiddenTrackPregap", u"Audio disc might contain hidden track"));
    }
    systems.children.push_back(
        item("CMediaInfo.Medium.Bootable", u"Bootable: %YESNO%", {{u"%YESNO%", yesNo(bootable)}}));
    root.children.push_back(std::move(systems));
}

void addDiscFacts(const CDiscStructureSnapshot& details, std::int64_t blockSize, SInfoItem& root) {
    auto& items = root.children;
    items.push_back(item("CMediaInfo.Medium.LayerCount", u"Layer count: %LAYER%",
                         {{u"%LAYER%", formatNumber(details.layerCount)}}));
    items.push_back(
        item("CMediaInfo.Medium.Blank", u"Blank: %YESNO%", {{u"%YESNO%", yesNo(details.blank)}}));
    items.push_back(item("CMediaInfo.Medium.Erasable", u"Erasable: %YESNO%",
                         {{u"%YESNO%", yesNo(details.erasable)}}));
    if (!details.blank) {
        items.push_back(item("CMediaInfo.Medium.Finalized", u"Finalized: %YESNO%",
                             {{u"%YESNO%", yesNo(details.finalized)}}));
        items.push_back(item("CMediaInfo.Medium.Multisession", u"Multisession: %YESNO%",
                             {{u"%YESNO%", yesNo(details.multisession)}}));
    }
    items.push_back(item("CMediaInfo.Medium.BlockCount", u"Medium block count: %COUNT%",
                         {{u"%COUNT%", formatNumber(details.blockCount)}}));
    const std::int64_t bytes = details.blockCount * blockSize;
    items.push_back(item("CMediaInfo.Medium.DataSize",
                         u"Medium data size: %CAPACITYBYTE% bytes (%CAPACITY%)",
                         {countOf(bytes), sizeOf(bytes)}));
}

SInfoItem trackItem(const STrackSnapshot& track, std::size_t number, std::int64_t blockSize) {
    SInfoItem line = item("CMediaInfo.Medium.Track.Number", u"Track: %NUMBER%",
                          {{u"%NUMBER%", formatNumber(static_cast<std::int64_t>(number))}});
    auto& items = line.children;
    items.push_back(item("CMediaInfo.Medium.Track.Valid", u"Valid: %VALID%",
                         {{u"%VALID%", yesNo(track.valid)}}));
    if (!track.valid) {
        return line;
    }
    if (track.blank) {
        items.push_back(item("CMediaInfo.Medium.Track.ISBlank", u"Track is blank"));
        return line;
    }
    items.push_back(item("CMediaInfo.Medium.Track.Type", u"Track type: %TYPE%",
                         {{u"%TYPE%", formatNumber(track.type)}}));
    if (track.audio) {
        items.push_back(item("CMediaInfo.Medium.TrackType.Audio", u"Track type: Audio"));
    }
    if (track.data) {
        items.push_back(item("CMediaInfo.Medium.TrackType.Data", u"Track type: Data"));
    }
    items.push_back(item("CMediaInfo.Medium.Track.IsWriteprotected", u"Read-Only: %PROTECTED%",
                         {{u"%PROTECTED%", yesNo(track.writeProtected)}}));
    items.push_back(item("CMediaInfo.Medium.Track.BlockSize", u"Block size: %SIZE%",
                         {{u"%SIZE%", formatNumber(track.blockSize)}}));
    items.push_back(item("CMediaInfo.Medium.Track.Start", u"Start: %SIZE%",
                         {{u"%SIZE%", formatNumber(track.start)}}));
    items.push_back(item("CMediaInfo.Medium.Track.Length.Blocks", u"Track length (blocks): %SIZE%",
                         {{u"%SIZE%", formatNumber(track.length)}}));
    const std::int64_t bytes = track.length * blockSize;
    items.push_back(item("CMediaInfo.Medium.Track.Length",
                         u"Track Length: %CAPACITYBYTE% bytes (%CAPACITY%)",
                         {countOf(bytes), sizeOf(bytes)}));
    items.push_back(
        item("CMediaInfo.Medium.Track.Start.MSF", u"Start (MSF): %SIZE%",
             {{u"%SIZE%", msf(track.startMinutes, track.startSeconds, track.startFrames)}}));
    items.push_back(
        item("CMediaInfo.Medium.Track.Len.MSF", u"Length (MSF): %SIZE%",
             {{u"%SIZE%", msf(track.lengthMinutes, track.lengthSeconds, track.lengthFrames)}}));
    return line;
}

void addSessions(const CDiscStructureSnapshot& details, std::int64_t blockSize, SInfoItem& root) {
    for (std::size_t index = 0; index < details.sessions.size(); ++index) {
        const SSessionSnapshot& session = details.sessions[index];
        SInfoItem line = item("CMediaInfo.Medium.Session", u"Session: %NUMBER%",
                              {{u"%NUMBER%", formatNumber(static_cast<std::int64_t>(index + 1))}});
        line.children.push_back(item("CMediaInfo.Medium.Session.Valid", u"Valid: %VALID%",
                                     {{u"%VALID%", yesNo(session.valid)}}));
        if (session.valid) {
            line.children.push_back(item("CMediaInfo.Medium.Session.StartSector",
                                         u"Start: %NUMBER%",
                                         {{u"%NUMBER%", formatNumber(session.start)}}));
            line.children.push_back(item("CMediaInfo.Medium.Session.Length.Blocks",
                                         u"Session length (blocks): %NUMBER%",
                                         {{u"%NUMBER%", formatNumber(session.length)}}));
            const std::int64_t bytes = session.length * blockSize;
            line.children.push_back(item("CMediaInfo.Medium.Session.Length",
                                         u"Session data size: %CAPACITYBYTE% bytes (%CAPACITY%)",
                                         {countOf(bytes), sizeOf(bytes)}));
            for (std::size_t track = 0; track < session.tracks.size(); ++track) {
                line.children.push_back(trackItem(session.tracks[track], track + 1, blockSize));
            }
            line.expanded = true;
        }
        root.children.push_back(std::move(line));
    }
}

}  // namespace

SInfoItem buildDriveInfo(vorx::IDrive* drive) {
    SInfoItem root = item("CMediaInfo.Drive.Information", u"Drive information:");
    root.expanded = true;
    std::uint8_t record[vorx::driveinfo::kSize] = {};
    if (!drive || !drive->GetDeviceInfo(record, sizeof record)) {
        return root;
    }
    using namespace vorx::driveinfo;
    const std::u16string vendor = trimmed(recordText(record, kVendor, kProduct - kVendor));
    const std::u16string product = trimmed(recordText(record, kProduct, kRevision - kProduct));
    const std::u16string revision = trimmed(recordText(record, kRevision, kDriveName - kRevision));
    const std::u16string name = recordText(record, kDriveName, kHostAdapter - kDriveName);
    const std::u16string path = recordText(record, kPath, kPathField);
    char host[32];
    std::snprintf(host, sizeof host, "[%d,%d]", record[kHostAdapter], record[kTarget]);
    const std::u16string hostText = ascii(host);

    SInfoItem line{path + u" " + hostText + u" " + name + u" " + revision, false, {}};
    line.children = {
        item("CMediaInfo.Drive.Path", u"Path: %VALUE%", {{u"%VALUE%", path}}),
        item("CMediaInfo.Drive.Host", u"Host: %VALUE%", {{u"%VALUE%", hostText}}),
        item("CMediaInfo.Drive.Vendor", u"Vendor: %VALUE%", {{u"%VALUE%", vendor}}),
        item("CMediaInfo.Drive.Product", u"Product: %VALUE%", {{u"%VALUE%", product}}),
        item("CMediaInfo.Drive.Revision", u"Revision: %VALUE%", {{u"%VALUE%", revision}}),
    };
    root.children.push_back(std::move(line));
    return root;
}

SInfoItem buildMediumInfo(vorx::IDisc* disc) {
    SInfoItem root = item("CMediaInfo.Medium.Information", u"Medium information:");
    root.expanded = true;
    if (!disc) {
        root.children.push_back(item("CMediaInfo.Medium.NoMediumInserted", u"No disc found"));
        return root;
    }
    root.children.push_back(
        item("CMediaInfo.Medium.DiscType", u"Disc type: %DISCTYPE%",
             {{u"%DISCTYPE%", getDiscTypeName(disc->GetDiscType()).toStdU16String()}}));
    const auto info = vorx::query<vorx::IDiscInfo>(disc, vorx::kIdDiscInfo);
    CDiscStructureSnapshot details;
    details.Fill(info.get());
    const std::int64_t blockSize =
        details.tracks.empty() ? kDefaultBlockSize : details.tracks.front().blockSize;
    addIdentity(*disc, blockSize, root);
    if (!info) {
        return root;
    }
    addWriteSpeeds(*disc, *info, root);
    addFileSystems(*disc, root);
    addDiscFacts(details, blockSize, root);
    addSessions(details, blockSize, root);
    return root;
}

}  // namespace kelvat
