#pragma once
// What the encrypted disc manager needs of the application and of the disc-writing engine
// binding: the profile's debug integers, the engine's manager and status device, the data
// compilation's volume and disc-image creator, new data projects for the disc with their
// creators, the write options applied before the engine writes, the largest file of the
// writer's target, the capacities of disc types, where the viewer files are installed, the
// user-interface language, a folder for the disc's generated files, the session report and the
// program's texts. The application implements it over its own object; tests give a fake.
// Called on the GUI thread, except GetMaximumFileSize and GetStatusDevice, which the archive's
// part stream also asks on the thread the engine reads it on.

#include <cstdint>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Project.h"

class CSessionReport;
namespace vorx {
class IManager;
class IMessageSink;
}  // namespace vorx

class ICryptedDiscManagerHost {
public:
    virtual ~ICryptedDiscManagerHost() = default;

    // An integer of the program's profile ("Debug"/"MaxSizeOnDisc" caps the disc in KiB).
    virtual std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                                       std::int32_t defaultValue) = 0;
    // The engine's manager and its default status device (none when no engine is loaded).
    virtual vorx::Ref<vorx::IManager> GetEngineManager() = 0;
    virtual vorx::Ref<vorx::IMessageSink> GetStatusDevice() = 0;
    // The volume of the user's data compilation (a vorx::IVolume); none when there is none.
    virtual vorx::Ref<vorx::IInterface> GetProjectVolume() = 0;
    // The disc-image creator of the application's current project (the compilation's while
    // the manager is not the project provider); none when there is none.
    virtual vorx::Ref<vorx::IInterface> GetCurrentDiscImageCreator() = 0;
    // A new data project for the disc, its volume told the disc-type-appropriate file
    // systems, and the disc-image creator the engine makes for it; none when the engine cannot.
    virtual vorx::Ref<vorx::IProject> CreateDataProject() = 0;
    virtual vorx::Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject& project) = 0;
    // Names the disc's volume.
    virtual void SetVolumeName(vorx::IProject& project, const std::u16string& name) = 0;
    // Applies the write options to the current project and prepares its embedded sources.
    virtual void ApplyWriteOptions() = 0;
    // The largest file the engine writer's current target holds, -1 without a limit.
    virtual std::int64_t GetMaximumFileSize() = 0;
    // The capacity in bytes of a disc type (0 when unknown), and whether it is rewriteable.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType) = 0;
    virtual bool IsDiscTypeRewriteable(std::int32_t discType) = 0;
    // The program's folder with a trailing "/" (where the viewer program would be
    // installed), the viewer's skin folder, and the user-interface language ("en-US").
    virtual std::u16string GetAppFolder() = 0;
    virtual std::u16string GetViewerSkinFolder() = 0;
    virtual std::u16string GetCurrentLanguage() = 0;
    // A folder of the suite's own where the disc's generated files are made.
    virtual std::u16string GetTemporaryFolder() = 0;
    // The session report the run's processes are logged into; none when there is none.
    virtual CSessionReport* GetSessionReport() = 0;
    // The program's text for a key, the English text when it has none.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
};
