#include "vorx/engine/Install.h"

#include <mutex>

#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/AudioEntryPoints.h"
#include "vorx/engine/EngineManagerEntryPoints.h"
#include "vorx/engine/IsoFilesystemEntryPoint.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/MaximumFileSize.h"
#include "vorx/engine/MessageXml.h"
#include "vorx/engine/OptionsFilterEntryPoints.h"
#include "vorx/engine/ProjectEntryPoints.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/VideoCDEntryPoints.h"
#include "vorx/video/VideoCDAnalyzer.h"

namespace vorx::engine {
namespace {

IInterface* createVideoCDSourceAnalyzerEntry() {
    return video::createVideoCDSourceAnalyzer(&localPathOf);
}

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each area of the engine adds its entry points here.
        // The manager and its drives.
        setExportedName("VORX_CreateManager", reinterpret_cast<EntryPoint>(&createManagerEntry));
        setExportedName("VORX_CreateManagerEx",
                        reinterpret_cast<EntryPoint>(&createManagerExEntry));
        setExportedName("VORX_GetMan", reinterpret_cast<EntryPoint>(&getManEntry));
        setExportedName("VORX_GetDefaultStatusDevice",
                        reinterpret_cast<EntryPoint>(&defaultStatusDeviceEntry));
        setExportedName("VORX_ClearDiscCacheByDrive",
                        reinterpret_cast<EntryPoint>(&clearDiscCacheEntry));
        // Projects and their disc images.
        installProjectEntryPoints();
        // The largest file a target volume holds.
        setExportedName("VORX_GetMaximumFileSize",
                        reinterpret_cast<EntryPoint>(&maximumFileSizeEntry));
        // Image and project files.
        setExportedName("VORX_Project_GetGlobalMultiURLSerializer",
                        reinterpret_cast<EntryPoint>(&getGlobalMultiUrlSerializer));
        // The directory populator.
        setExportedName("VORX_CreatePopulateDirectory",
                        reinterpret_cast<EntryPoint>(&createDirectoryPopulator));
        // Audio files decoded through the media plug-ins.
        installAudioEntryPoints();
        // Message records.
        setExportedName("VORX_GetXMLFromMessageID",
                        reinterpret_cast<EntryPoint>(&getXmlFromMessageId));
        // The ISO 9660 / Joliet file system of discs and images.
        installIsoFilesystemEntryPoint();
        // Write options: filters, chains, rule builders and relays.
        setExportedName("VORX_Project_CreateBuildOptionsFilter",
                        reinterpret_cast<EntryPoint>(&CreateBuildOptionsFilter));
        setExportedName("VORX_Project_CreateOptionsFilterChain",
                        reinterpret_cast<EntryPoint>(&CreateOptionsFilterChain));
        setExportedName("VORX_Project_CreateOptionsFilterProviderAndListener",
                        reinterpret_cast<EntryPoint>(&CreateOptionsFilterProviderAndListener));
        // Video CDs: the analyzer that checks a file against the project's standard.
        setExportedName("VORX_Video_CreateVideoCDSourceAnalyzer",
                        reinterpret_cast<EntryPoint>(&createVideoCDSourceAnalyzerEntry));
        // Video CDs: the simple-video project, its movie formats and its disc images.
        installVideoCDEntryPoints();
    });
}

}  // namespace vorx::engine
