/*
 * Holds a constant row per project type with its names, text keys, engine project kind, flow and
 * module, and derives texts and module needs from it. Most lookups go through GetProjectTypeRow,
 * which never fails: an unknown number gets the default row. The report text goes around it so
 * that it can name types 11 and 28. Display and content texts are looked up by key together with
 * the row's English text, and their medium placeholders are then filled by functions the caller
 * passes in. Nothing here keeps state between calls.
 */
#include "kelvad/app/ProjectTypes.h"

#include "vanto/core/StringLocalizer.h"

namespace {

using K = EngineProjectKind;
using F = ProjectFlow;
using C = ContentForm;

// Rows 1, 18, 25, 29 and 32 to 34 share this text and its key; with the medium name "DVD" it
// becomes "Data-DVD".
constexpr const char* kDataContent = "Data-%MEDIUMTYPE%";
constexpr const char* kDataContentKey = "Global.ContentType.Data";

// clang-format off
constexpr ProjectTypeRow kRows[] = {
    {0, "Audio Disc Project", "Burn Audio CD", "Global.ProjectType.Audio",
     C::kText, "Audio-CD", "Global.ContentType.Audio", K::kAudio, nullptr, F::kAudioDisc, 0,
     "Audio Disc Project"},
    {1, "Data Disc Project", "Burn Files and Folders", "Global.ProjectType.Data",
     C::kText, kDataContent, kDataContentKey, K::kData, nullptr, F::kDataDisc, 0,
     "Data Disc Project"},
    {2, "MP3 Disc Project", "Burn MP3-%MEDIUMTYPE%", "Global.ProjectType.MP3",
     C::kText, "MP3-%MEDIUMTYPE%", "Global.ContentType.MP3", K::kData, "project.subtype.mp3",
     F::kDataDisc, 0, "MP3 Disc Project"},
    {3, "Copy Disc Project", "Copy %SOURCE_MEDIUMTYPE%", "Global.ProjectType.CopiedDisc",
     C::kText, "%MEDIUMTYPE% copy", "Global.ContentType.CopiedDisc", K::kCopy, nullptr, F::kCopy,
     0, "Copy Disc Project"},
    {4, "Burn Image Project", "Burn Disc Image", "Global.ProjectType.BurnImage",
     C::kText, "%MEDIUMTYPE% image", "Global.ContentType.Image", K::kDiscImage, nullptr,
     F::kBurnImage, 0, "Burn Image Project"},
    {5, "Dump Image Project", "Save Disc Image", "Global.ProjectType.DumpDiscImage",
     C::kMediumName, nullptr, nullptr, K::kDumpDiscImage, nullptr, F::kSaveImage, 0,
     "Dump Image Project"},
    {6, "VCD Project", "Burn Video CD", "Global.ProjectType.VCD",
     C::kText, "VideoCD", "Global.ContentType.VCD", K::kSimpleVideo, nullptr, F::kVideoCD, 0,
     "VCD Project"},
    {7, "SVCD Project", "Burn Super VCD", "Global.ProjectType.SVCD",
     C::kText, "SuperVCD", "Global.ContentType.SVCD", K::kSimpleVideo, nullptr, F::kVideoCD, 0,
     "SVCD Project"},
    {8, "Music Disc Project", "Burn Music-%MEDIUMTYPE%", "Global.ProjectType.Music",
     C::kText, "Music-%MEDIUMTYPE%", "Global.ContentType.Music", K::kData,
     "project.subtype.pp.music", F::kDataDisc, 0, "Music Disc Project"},
    {10, "Erase Disc", "Erase %MEDIUMTYPE%", "Global.ProjectType.Erase",
     C::kMediumName, nullptr, nullptr, K::kNone, nullptr, F::kErase, 0, "Erase Disc Project"},
    {11, "Unknown Project", "", nullptr,
     C::kMediumName, nullptr, nullptr, K::kNone, nullptr, F::kNone, 0, "Open File"},
    {13, "WMA Disc Project", "Burn WMA-%MEDIUMTYPE%", "Global.ProjectType.WMA",
     C::kText, "WMA-%MEDIUMTYPE%", "Global.ContentType.WMA", K::kData, "project.subtype.pp.wma",
     F::kDataDisc, 0, "WMA Disc project"},
    {14, "VIDEO_TS Disc Project", "Burn Video DVD", "Global.ProjectType.DVD-Video",
     C::kText, "Video DVD", "Global.ContentType.DVD-Video", K::kData,
     "project.subtype.pp.video_ts", F::kVideoTSFolder, 0, "VIDEO_TS Disc Project"},
    {15, "Backup Project", "Backup Files and Folders", "Global.ProjectType.Backup",
     C::kText, "Backup archive", "Global.ContentType.Backup", K::kNone, nullptr, F::kBackup, 0,
     "Backup Project"},
    {16, "Restore Backup", "Restore Files and Folders", "Global.ProjectType.RestoreBackup",
     C::kText, "Backup archive", "Global.ContentType.RestoreBackup", K::kNone, nullptr,
     F::kRestore, 0, "Restore Backup Project"},
    {17, "Rip AudioCD", "Rip Audio CD", "Global.ProjectType.Rip",
     C::kMediumName, nullptr, nullptr, K::kNone, nullptr, F::kRip, 0, "Rip Disc Project"},
    {18, "Expert Data Disc Project", "Burn Files and Folders with Expert Settings",
     "Global.ProjectType.ExpertData", C::kText, kDataContent, kDataContentKey, K::kData,
     "project.subtype.pp.expert.data", F::kDataDisc, 0, "Expert Data Disc Project"},
    {19, "Modified Copy Project", "Create a Modified Copy", "Global.ProjectType.ModifiedCopy",
     C::kText, "Modified copy", "Global.ContentType.ModifiedCopy", K::kNone, nullptr,
     F::kModifiedCopy, 0, "Modified Copy Project"},
    {20, "Cover Editor Project", "Design and Print %IMPORTANTDTCS%-Labels and Covers",
     "Global.ProjectType.Cover", C::kMediumName, nullptr, nullptr, K::kNone, nullptr,
     F::kCoverEditor, 1, "Cover Editor Project"},
    {25, "Autostart Data Disc Project", "Burn Files and Folders", "Global.ProjectType.Data",
     C::kText, kDataContent, kDataContentKey, K::kData, "project.subtype.pp.autostart.data",
     F::kDataDisc, 2, "Data Disc Project With Autostart"},
    {26, "DVD-Video Disc Project", "Movie and Slideshow Authoring",
     "Global.ProjectType.Authoring", C::kVideoMedium, nullptr, nullptr, K::kData,
     "project.subtype.pp.authoring.data", F::kDataDisc, 5, "DVD-Video Disc Project"},
    {27, "BDMV Disc Project", "Burn Video Blu-ray", "Global.ProjectType.BluRay-Video",
     C::kText, "Video Blu-ray", "Global.ContentType.BluRay-Video", K::kData,
     "project.subtype.pp.bdmv.data", F::kBdmvFolder, 0, "BDMV Disc Project"},
    {28, "Unknown Project", "", nullptr,
     C::kMediumName, nullptr, nullptr, K::kNone, nullptr, F::kNone, 0, "Analyse Medium"},
    {29, "Finalize Disc", "Finalize a %MEDIUMTYPE%", "Global.ProjectType.Finalize",
     C::kText, kDataContent, kDataContentKey, K::kData, nullptr, F::kFinalize, 0,
     "Finalize Disc"},
    {30, "Browse Image Project", "Browse Images", "Global.ProjectType.BrowseImage",
     C::kMediumName, nullptr, nullptr, K::kData, nullptr, F::kImageBrowser, 7,
     "Browse Image Project"},
    {31, "MP3 or WMA Disc Project", "Burn MP3- or WMA-%MEDIUMTYPE%",
     "Global.ProjectType.MULTIFORMAT", C::kText, "MP3- or WMA-%MEDIUMTYPE%",
     "Global.ContentType.MULTIFORMAT", K::kData, "project.subtype.pp.multiformatCD",
     F::kMultiformat, 0, "MP3/WMA Audio Disc Project"},
    {32, "Data Disc Project", "Burn Files and Folders", "Global.ProjectType.Data",
     C::kText, kDataContent, kDataContentKey, K::kData, "project.subtype.pp.discspanning.data",
     F::kDiscSpanning, 0, "Data Disc Project With Disc Spanning"},
    {33, "Data Disc Project", "Backup Files and Folders", "Global.ProjectType.Backup",
     C::kText, kDataContent, kDataContentKey, K::kData,
     "project.subtype.pp.backupexternaldevices.data", F::kModulePages, 8,
     "Mobile Backup Project"},
    {34, "Data Disc Project", "Burn Files and Folders", "Global.ProjectType.Data",
     C::kText, kDataContent, kDataContentKey, K::kData, "project.subtype.pp.crypted.data",
     F::kEncryptedDisc, 0, "Crypted Data Disc Project"},
    {35, "Carwizard Project", "Create Audio Medium", "Global.ProjectType.Carwizard2",
     C::kText, "Medium", "Global.ContentType.Carwizard", K::kData,
     "project.subtype.pp.music.carwizard.data", F::kCarWizard, 9, "Carwizard Disc Project"},
};
// clang-format on

// Every lookup of a type without a row of its own.
constexpr ProjectTypeRow kDefaultRow = {
    kNoProjectType, "Unknown Project", "",       nullptr, C::kMediumName,   nullptr, nullptr,
    K::kNone,       nullptr,           F::kNone, 0,       "Unknown Project"};

// Rows 11 and 28 only carry their report names; every other look-up treats them as unknown.
bool isReportOnly(const ProjectTypeRow& row) {
    // Treating them as unknown makes GetProjectTypeRow(11) return the default row, whose type
    // field is kNoProjectType.
    return row.type == 11 || row.type == 28;
}

// Searches by number because the type numbers have gaps and are no index: there is no type 9, and
// index 9 holds type 10. The rows are constants, so the pointer stays valid for the whole run.
// Null means that the type has no row.
const ProjectTypeRow* findRow(int32_t type) {
    for (const ProjectTypeRow& row : kRows) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

// Calling an empty std::function would throw, so a caller that supplies no naming gets an empty
// name in place of the placeholder.
vanto::String mediumName(const std::function<vanto::String(int32_t)>& name, int32_t form) {
    return name ? name(form) : vanto::String();
}

}  // namespace

// The reference is to a constant and may be kept. Callers that must tell a real type from the
// default row compare row.type, as TypeOfLoadedProject does, or ask HasProjectTypeRow.
const ProjectTypeRow& GetProjectTypeRow(int32_t type) {
    const ProjectTypeRow* row = findRow(type);
    return row && !isReportOnly(*row) ? *row : kDefaultRow;
}

bool HasProjectTypeRow(int32_t type) {
    const ProjectTypeRow* row = findRow(type);
    return row && !isReportOnly(*row);
}

// Names are not unique: types 1, 32, 33 and 34 all give "Data Disc Project", so the text cannot
// lead back to a type.
vanto::String GetProjectTypeName(int32_t type) {
    return GetProjectTypeRow(type).typeName;
}

const char* GetEngineProjectKindName(EngineProjectKind kind) {
    // There is no default case, so a compiler that checks enum switches can report a kind added
    // without a name. kNone leaves the switch and gives the empty text.
    switch (kind) {
        case K::kAudio:
            return "project.audiodisc";
        case K::kData:
            return "project.datadisc";
        case K::kCopy:
            return "project.copydisc";
        case K::kDiscImage:
            return "project.discimage";
        case K::kDumpDiscImage:
            return "project.dumpdiscimage";
        case K::kSimpleVideo:
            return "project.simplevideo";
        case K::kNone:
            break;
    }
    return "";
}

vanto::String GetProjectTypeDisplayName(int32_t type, bool asImage, int32_t mediumForm,
                                        const MediumNaming& naming) {
    constexpr int32_t kModifiedCopy = 19;
    vanto::String text;
    // Writing to an image replaces the task's own name, except for type 19, which keeps it.
    if (asImage && type != kModifiedCopy) {
        text = vanto::lookupText("Global.ProjectType.CreateImage", "Create Disc Image");
    }
    // The text is still empty for a start without an image, for type 19, and when the image text
    // was looked up as empty; each then uses the row's name.
    if (text.isEmpty()) {
        const ProjectTypeRow& row = GetProjectTypeRow(type);
        // The default row has no key, so an unknown type has an empty display name.
        if (!row.displayKey) {
            return vanto::String();
        }
        text = vanto::lookupText(row.displayKey, row.displayName);
    }
    if (text.isEmpty()) {
        return text;
    }
    // For type 3, "Copy %SOURCE_MEDIUMTYPE%" with the source medium "CD" becomes "Copy CD". The
    // two placeholders do not overlap, since the longer one has an underscore before MEDIUMTYPE
    // where the shorter has a percent sign.
    text = text.replaceAll(vanto::String("%SOURCE_MEDIUMTYPE%"),
                           mediumName(naming.sourceMedium, mediumForm));
    return text.replaceAll(vanto::String("%MEDIUMTYPE%"),
                           mediumName(naming.currentMedium, mediumForm));
}

vanto::String GetProjectContentText(int32_t type, int32_t mediumForm, const MediumNaming& naming) {
    const ProjectTypeRow& row = GetProjectTypeRow(type);
    switch (row.contentForm) {
        case C::kMediumName:
            return mediumName(naming.currentMedium, mediumForm);
        case C::kVideoMedium: {
            // Only type 26 comes here. Without a category function the value is -1, which gives
            // the neutral "Video Medium"; 2 gives "Video Blu-ray", and the other values from 0 up
            // give "Video DVD".
            const int32_t category = naming.currentCategory ? naming.currentCategory() : -1;
            if (category < 0) {
                return vanto::lookupText("Global.ContentType.VideoMedium", "Video Medium");
            }
            if (category == 2) {
                return vanto::lookupText("Global.ContentType.BluRay-Video", "Video Blu-ray");
            }
            return vanto::lookupText("Global.ContentType.DVD-Video", "Video DVD");
        }
        case C::kText:
            break;
    }
    // Just the kText rows arrive here, and each of them has a content key and text; the rows whose
    // pointers are null have returned above. Type 8 with the medium "CD" gives "Music-CD".
    return vanto::lookupText(row.contentKey, row.contentText)
        .replaceAll(vanto::String("%MEDIUMTYPE%"), mediumName(naming.currentMedium, mediumForm));
}

vanto::String GetProjectReportText(int32_t type, int32_t param, int32_t info, bool asImage) {
    // findRow is used directly so that type 11 is reported as "Open File" and 28 as "Analyse
    // Medium"; a number without a row, such as 12, is reported as "Unknown Project".
    const ProjectTypeRow* row = findRow(type);
    vanto::String text(row ? row->reportName : kDefaultRow.reportName);
    // 0 and every unexpected value read as None, but the raw number still appears in the brackets
    // below.
    switch (param) {
        case 1:
            text += " - Param: Start Disc";
            break;
        case 2:
            text += " - Param: Continue Disc";
            break;
        default:
            text += " - Param: None";
            break;
    }
    // Type 1 with param 1 and info 0, not as an image, ends as "Data Disc Project - Param: Start
    // Disc (Projecttype/Param/Info/Image: 1-1-0-false)".
    text += " (Projecttype/Param/Info/Image: ";
    text += vanto::String::fromInt(type);
    text += "-";
    text += vanto::String::fromInt(param);
    text += "-";
    text += vanto::String::fromInt(info);
    text += "-";
    text += asImage ? "true" : "false";
    text += ")";
    return text;
}

bool EnsureModuleForProjectType(int32_t type,
                                const std::function<bool(int32_t module)>& loadModule) {
    // A result of true means that no module stands in the way, not that the type exists: type 12
    // gets the default row with module 0 and passes.
    const int32_t module = GetProjectTypeRow(type).module;
    if (module == 0) {
        return true;
    }
    // An empty loader fails the check for a type that needs a module. Type 20 calls loadModule(1)
    // and type 33 calls loadModule(8).
    return loadModule && loadModule(module);
}
