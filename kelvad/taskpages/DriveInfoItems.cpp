/*
 * Builds two trees of display lines, one for a drive and one for the medium in it. buildDriveInfo
 * reads a fixed-size device record and turns its fields into texts. buildMediumInfo queries the
 * disc and passes the root to helpers that append their lines in call order, so the order of the
 * calls is the order shown. Interfaces or values that the disc does not supply lead to fewer
 * lines, not to an error, and both functions return at least the heading.
 */
#include "kelvad/taskpages/DriveInfoItems.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include <wx/string.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/mediainfo/DiscStructureSnapshot.h"
#include "kelvad/mediainfo/MediaInfoTexts.h"
#include "kelvad/taskpages/DriveInfoTexts.h"
#include "kelvad/taskpages/MediumStructureItems.h"
#include "kelvad/util/FormatHelpers.h"
#include "vorx/DriveRecords.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "wxutil/WxText.h"

namespace kelvat {
namespace {

using vorx::Ref;

// Used for the size of the free space when the disc's structure lists no track to take a block
// size from.
constexpr std::int64_t kDefaultBlockSize = 2048;

// A narrow text of the device record: UTF-8 as the system names its devices, Latin-1 when the
// bytes are not UTF-8.
std::u16string recordText(const std::string& narrow) {
    wxString text = wxString::FromUTF8(narrow.data(), narrow.size());
    // FromUTF8 gives an empty string for invalid bytes, so an empty result from a text that is not
    // empty means that the conversion failed. Latin-1 has a character for every byte and can then
    // take the text.
    if (text.empty() && !narrow.empty()) {
        text = wxString(narrow.data(), wxConvISO8859_1, narrow.size());
    }
    return wxutil::fromWxString(text).toStdU16String();
}

// Removes spaces at both ends and keeps those inside. In "  AB C " the first other character is at
// 2 and the last at 5, so 5 - 2 + 1 = 4 characters remain, "AB C".
std::u16string trimmed(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// One decimal place is printed even for whole factors: 2.4 gives "2.4x" and 16 gives "16.0x".
std::u16string speedText(double factor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", factor);
    return asciiText(text);
}

// Adds the maker's texts and the free space. A disc without the identity object gets none of these
// lines.
void addIdentity(vorx::IDisc& disc, std::int64_t blockSize, SInfoItem& root) {
    const auto identity = Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
        disc.GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
    if (!identity) {
        return;
    }
    // The texts are copied into value while the temporary references to the engine's strings are
    // still held, so the loop below does not depend on those strings.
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
        // An empty text gets no line, so no label stands without a value.
        if (!text.value.empty()) {
            root.children.push_back(
                infoItem(text.key, text.english, {{text.placeholder, text.value}}));
        }
    }
    const std::int64_t freeBlocks = identity->GetFreeBlocks();
    // A count of zero or less is shown as one line with a size of 0, and the lines for blocks and
    // bytes are left out.
    if (freeBlocks <= 0) {
        root.children.push_back(infoItem("CMediaInfo.Medium.Capacity", u"Free space: %CAPACITY%",
                                         {{u"%CAPACITY%", formatSize(0, 2)}}));
        return;
    }
    root.children.push_back(infoItem("CMediaInfo.Medium.CapacityBlocks",
                                     u"Free space: %CAPACITY% blocks",
                                     {{u"%CAPACITY%", formatNumber(freeBlocks)}}));
    // The product is formed in 64 bits, so large discs do not overflow 32 bits. 1000 free blocks
    // of 2048 bytes give 2,048,000 bytes.
    root.children.push_back(bytesInfoItem("CMediaInfo.Medium.CapacityEx",
                                          u"Free space: %CAPACITYBYTE% bytes (%CAPACITY%)",
                                          freeBlocks * blockSize));
}

// Speeds are listed only for a disc whose status says that it is writable; without a status there
// is no line either.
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
    // The list is not sorted here: the first speed is shown as the low one and the last as the
    // high one, so the line relies on the enumerator's order. Speeds of 2.4, 4 and 8 give
    // "2.4x...8.0x", and those in between are not shown.
    if (texts.size() >= 2) {
        root.children.push_back(infoItem(
            "CMediaInfo.Medium.TwoWriteSpeeds", u"Write speeds: %LOWWRITESPEED%...%HIGHWRITESPEED%",
            {{u"%LOWWRITESPEED%", texts.front()}, {u"%HIGHWRITESPEED%", texts.back()}}));
    } else if (texts.size() == 1) {
        root.children.push_back(infoItem("CMediaInfo.Medium.SingleWriteSpeed",
                                         u"Write speed: %WRITESPEEDS%",
                                         {{u"%WRITESPEEDS%", texts.front()}}));
    }
}

// The names of the readable file systems, joined by ", ".
std::u16string fileSystemList(vorx::IDisc& disc, std::int32_t udfRevision) {
    // The set drops repeated kinds and makes the order of enumeration irrelevant. The order of the
    // tests below fixes the order of the names.
    std::set<std::int32_t> kinds;
    if (const auto systems = Ref<vorx::IEnum>::adopt(disc.EnumFilesystems())) {
        systems->Reset();
        while (systems->HasMore()) {
            const auto descriptor =
                Ref<vorx::IFilesystemDescriptor>::adopt(static_cast<vorx::IFilesystemDescriptor*>(
                    systems->Next(vorx::kIdFilesystemDescriptor)));
            // Only descriptors in state 1 count; a null one is skipped.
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
    // ISO9660 and Joliet on the same disc share one entry. With UDF as well and no known revision,
    // the English list reads "ISO9660 / Joliet, UDF".
    if (iso && joliet) {
        list =
            joinWithComma(list, mediaInfoText("CMediaInfo.Medium.ISOJoliet", u"ISO9660 / Joliet"));
    } else if (iso) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.ISO", u"ISO9660"));
    } else if (joliet) {
        list = joinWithComma(list, mediaInfoText("CMediaInfo.Medium.Joliet", u"Joliet"));
    }
    // The revision is printed as a plain decimal number, so 201 gives "UDF 201". Zero or a
    // negative value leaves the bare name.
    if (has(vorx::kFilesystemUdf)) {
        list = joinWithComma(
            list, udfRevision > 0
                      ? replacePlaceholder(
                            mediaInfoText("CMediaInfo.Medium.UDFVersion", u"UDF %VERSION%"),
                            u"%VERSION%", asciiText(std::to_string(udfRevision).c_str()))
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
    // Without the information object the revision is -1, which makes fileSystemList name UDF
    // without a version, and the disc is shown as not bootable.
    const std::int32_t udfRevision = view ? view->GetUdfRevision() : -1;
    const bool bootable = view && view->HasBootRecord();
    const std::u16string list = fileSystemList(disc, udfRevision);
    // The hidden-track and boot lines are children of the file system line, so they are left out
    // with it when no file system was found.
    if (list.empty()) {
        return;
    }
    SInfoItem systems = infoItem("CMediaInfo.Medium.FileSystems", u"Filesystems : %SYSTEMS%",
                                 {{u"%SYSTEMS%", list}});
    if (disc.GetHiddenTrackState() == 1) {
        systems.children.push_back(infoItem("CMediaInfo.Medium.HiddenTrackPregap",
                                            u"Audio disc might contain hidden track"));
    }
    systems.children.push_back(infoItem("CMediaInfo.Medium.Bootable", u"Bootable: %YESNO%",
                                        {{u"%YESNO%", yesNoText(bootable)}}));
    // The item is moved into the tree last, after its children are complete, as later additions to
    // the local object would not reach the tree.
    root.children.push_back(std::move(systems));
}

}  // namespace

SInfoItem buildDriveInfo(vorx::IDrive* drive) {
    SInfoItem root = infoItem("CMediaInfo.Drive.Information", u"Drive information:");
    root.expanded = true;
    std::uint8_t record[vorx::driveinfo::kSize] = {};
    // Without a drive, or when the record cannot be read, the result is the heading alone.
    if (!drive || !drive->GetDeviceInfo(record, sizeof record)) {
        return root;
    }
    const vorx::DriveInfoRecord info = vorx::parseDriveInfo(record, sizeof record);
    // The vendor, product and revision texts lose their outer spaces, while the drive's name and
    // path are taken as they come.
    const std::u16string vendor = trimmed(recordText(info.vendor));
    const std::u16string product = trimmed(recordText(info.product));
    const std::u16string revision = trimmed(recordText(info.revision));
    const std::u16string name = recordText(info.driveName);
    const std::u16string path = recordText(info.driveText);
    char host[32];
    // A host of 1 and a target of 0 give "[1,0]". The same text serves the summary line and the
    // Host entry below it.
    std::snprintf(host, sizeof host, "[%d,%d]", info.host, info.target);
    const std::u16string hostText = asciiText(host);

    SInfoItem line{path + u" " + hostText + u" " + name + u" " + revision, false, {}};
    line.children = {
        infoItem("CMediaInfo.Drive.Path", u"Path: %VALUE%", {{u"%VALUE%", path}}),
        infoItem("CMediaInfo.Drive.Host", u"Host: %VALUE%", {{u"%VALUE%", hostText}}),
        infoItem("CMediaInfo.Drive.Vendor", u"Vendor: %VALUE%", {{u"%VALUE%", vendor}}),
        infoItem("CMediaInfo.Drive.Product", u"Product: %VALUE%", {{u"%VALUE%", product}}),
        infoItem("CMediaInfo.Drive.Revision", u"Revision: %VALUE%", {{u"%VALUE%", revision}}),
    };
    root.children.push_back(std::move(line));
    return root;
}

SInfoItem buildMediumInfo(vorx::IDisc* disc) {
    SInfoItem root = infoItem("CMediaInfo.Medium.Information", u"Medium information:");
    root.expanded = true;
    if (!disc) {
        root.children.push_back(infoItem("CMediaInfo.Medium.NoMediumInserted", u"No disc found"));
        return root;
    }
    root.children.push_back(
        infoItem("CMediaInfo.Medium.DiscType", u"Disc type: %DISCTYPE%",
                 {{u"%DISCTYPE%", getDiscTypeName(disc->GetDiscType()).toStdU16String()}}));
    // The interface may be missing on a disc. The type and identity lines need only the disc, so
    // the test for null comes after them.
    const auto info = vorx::query<vorx::IDiscInfo>(disc, vorx::kIdDiscInfo);
    CDiscStructureSnapshot details;
    details.Fill(info.get());
    // The first track's block size stands for the whole disc, both for the free space and for the
    // structure lines.
    const std::int64_t blockSize =
        details.tracks.empty() ? kDefaultBlockSize : details.tracks.front().blockSize;
    addIdentity(*disc, blockSize, root);
    if (!info) {
        return root;
    }
    addWriteSpeeds(*disc, *info, root);
    addFileSystems(*disc, root);
    addMediumStructure(details, blockSize, root);
    return root;
}

}  // namespace kelvat
