#pragma once
// The project types of the application: one row per task (burn an audio CD, copy a disc,
// back up folders ...) with its internal name, display and content texts, the engine project
// it creates, its page flow and the editor module it needs, and the small look-ups over that
// table. A type without a row (-1, 9, 11, 12, 21-24, 28, 36 and above) gets the default row
// "Unknown Project". Constant data; any thread.

#include <cstdint>
#include <functional>

#include "vanto/core/String.h"

// The engine project a type creates.
enum class EngineProjectKind : int32_t {
    kNone,
    kAudio,
    kData,
    kCopy,
    kDiscImage,
    kDumpDiscImage,
    kSimpleVideo,
};

// The page flow a type builds.
enum class ProjectFlow : int32_t {
    kNone,
    kAudioDisc,
    kDataDisc,
    kCopy,
    kBurnImage,
    kSaveImage,
    kVideoCD,
    kErase,
    kVideoTSFolder,
    kBackup,
    kRestore,
    kRip,
    kModifiedCopy,
    kCoverEditor,
    kBdmvFolder,
    kFinalize,
    kImageBrowser,
    kMultiformat,
    kDiscSpanning,
    kModulePages,
    kEncryptedDisc,
    kCarWizard,
};

// How a type's content text is made.
enum class ContentForm : int32_t {
    kText,         // the row's text and key ("%MEDIUMTYPE%" in it is the medium type name)
    kMediumName,   // the bare medium type name
    kVideoMedium,  // video DVD or Blu-ray, by the category of the current medium
};

struct ProjectTypeRow {
    int32_t type;             // -1 for the default row
    const char* typeName;     // also the prefix of the type's settings sections
    const char* displayName;  // English; empty for the default row
    const char* displayKey;   // null for the default row
    ContentForm contentForm;
    const char* contentText;  // English, for ContentForm::kText
    const char* contentKey;
    EngineProjectKind engineKind;
    const char* dataSubType;  // the data project's sub-type name, or null
    ProjectFlow flow;
    int32_t module;          // the editor module to load first, 0 for none
    const char* reportName;  // the session report's name of the type
};

inline constexpr int32_t kNoProjectType = -1;

// The row of the type; the default row for a type without one.
const ProjectTypeRow& GetProjectTypeRow(int32_t type);
// True when the type has a row of its own.
bool HasProjectTypeRow(int32_t type);

// The type name ("Unknown Project" without a row).
vanto::String GetProjectTypeName(int32_t type);
// The engine's name of a project kind ("project.datadisc"); empty for kNone.
const char* GetEngineProjectKindName(EngineProjectKind kind);

// The medium-type names a display or content text is expanded with (the name of the medium in
// the current drive and in the source drive, in the given form), and the category of the
// current medium's disc type (-1 without a medium).
struct MediumNaming {
    std::function<vanto::String(int32_t mediumForm)> currentMedium;
    std::function<vanto::String(int32_t mediumForm)> sourceMedium;
    std::function<int32_t()> currentCategory;
};

// The display name of a type: "Create Disc Image" when asImage is set (except for type 19),
// else the row's text in the current language; "%SOURCE_MEDIUMTYPE%" and then "%MEDIUMTYPE%"
// replaced by the medium names in mediumForm. Empty for a type without a row. The application
// object hands its current type in place of a negative one.
vanto::String GetProjectTypeDisplayName(int32_t type, bool asImage, int32_t mediumForm,
                                        const MediumNaming& naming);
// The content-type text of a type in the current language, with "%MEDIUMTYPE%" replaced.
vanto::String GetProjectContentText(int32_t type, int32_t mediumForm, const MediumNaming& naming);

// The session report's description of a started project: "Data Disc Project - Param: Start
// Disc (Projecttype/Param/Info/Image: 1-1-0-false)".
vanto::String GetProjectReportText(int32_t type, int32_t param, int32_t info, bool asImage);

// Asks loadModule for the editor module the type needs and answers its answer; true at once
// for a type that needs none.
bool EnsureModuleForProjectType(int32_t type,
                                const std::function<bool(int32_t module)>& loadModule);
