#pragma once
// The application as the insert-disc evaluation and its texts see it: the current project's
// engine objects, the feedback sink's error state, the run report, the engine's answers on disc
// types and the user's texts and questions. The program's host forwards every call to the
// application object (makeAppInsertDiscHost); tests give a host of their own. Calls come from
// the monitor thread and from the GUI thread (under the evaluation's lock); a host that is not
// thread-safe by itself only has to be safe under that one lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"
#include "vorx/Drive.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/Text.h"
#include "vorx/Writer.h"

class CKelvadApp;
class IDiscTypeFilter;

class IInsertDiscHost {
public:
    virtual ~IInsertDiscHost() = default;

    // -- The current project --
    // The current project's disc-image creator with a reference; none without one.
    virtual vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() = 0;
    // The engine writer's view of the medium it waits for; none without a writer.
    virtual vorx::Ref<vorx::IDiscWriter> GetWriter() = 0;
    // The current project manager's disc-type filter (not owned); none for most project types.
    virtual const IDiscTypeFilter* GetProjectDiscTypeFilter() = 0;
    // The disc type of the medium the application kept from the last accepted drive, -1 none.
    virtual std::int32_t GetPreviousDiscType() = 0;
    // The current project type (-1 none) and how it was started (1 new, 2 continue a disc).
    virtual std::int32_t GetProjectType() = 0;
    virtual std::int32_t GetStartMode() = 0;
    // The engine manager (drive and recorder counts); none before the engine is loaded.
    virtual vorx::Ref<vorx::IManager> GetEngineManager() = 0;

    // -- The engine feedback sink --
    // Stops and restarts the forwarding of engine messages to the pages.
    virtual void SuspendFeedback() = 0;
    virtual void ResumeFeedback() = 0;
    // Forgets the first error recorded; the message id of that error (0 none).
    virtual void ResetFeedbackErrors() = 0;
    virtual std::int32_t GetFeedbackErrorCode() = 0;
    // The recorded error's run-report entry counts as shown and fatal for its process.
    virtual void MarkFeedbackErrorShownAndFatal() = 0;

    // -- The run report --
    virtual void BeginReportProcess(const char* process) = 0;
    virtual void EndReportProcess(const char* process) = 0;
    virtual void AddReportLog(const std::string& line) = 0;
    virtual void AddReportError(const std::string& line) = 0;

    // -- The engine's answers (its entry points as the application bound them) --
    virtual bool IsDiscTypeRewriteable(std::int32_t discType) = 0;
    virtual bool IsDiscTypeEraseable(std::int32_t discType) = 0;
    // 0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD; -1 unknown.
    virtual std::int32_t GetDiscTypeCategory(std::int32_t discType) = 0;
    virtual std::int32_t GetPrimaryDiscType(std::int32_t discType) = 0;
    // The engine's text object naming the disc type (for the medium requirements).
    virtual vorx::Ref<vorx::IString> GetStringFromDiscType(std::int32_t discType) = 0;
    // The calling thread's last engine error, 0 none.
    virtual std::int32_t GetEngineLastError() = 0;
    // The engine forgets what it cached of the drive's disc.
    virtual void ClearDiscCacheByDrive(vorx::IDrive* drive) = 0;
    // The process's mount table (where the drives' media are mounted).
    virtual std::vector<vanto::win32::MountEntry> GetMountTable() = 0;
    // Capacities: bytes for a hint in bytes, sectors for a hint in sectors; -1 no hint.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) = 0;
    virtual std::int64_t GetMaximumDiscCapacitySectors(std::int32_t discType,
                                                       std::int64_t hintSectors) = 0;

    // -- Texts and questions --
    // The text of the key in the current language, the English default when it has none.
    virtual vanto::String Localize(const char* key, const char* defaultText) = 0;
    // The text with the application's placeholders expanded (hint: disc type, -1 current).
    virtual vanto::String ExpandString(const vanto::String& text, std::int32_t hint) = 0;
    // The application's name of a medium category (-1: the categories of the recorders).
    virtual vanto::String GetCategoryName(std::int32_t category, bool plural) = 0;
    // The application's message box without caption; Win32 style bits and answer (6 yes).
    virtual int ShowMessageNoCaption(const vanto::String& text, std::uint32_t style) = 0;
};

// The host over the application object (which must outlive it).
std::shared_ptr<IInsertDiscHost> makeAppInsertDiscHost(CKelvadApp& app);
