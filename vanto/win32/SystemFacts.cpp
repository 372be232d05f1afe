// Facts of the operating system and the machine that the system object answers, the
// versions of libraries and of the programming interface, and item ID lists in the shell's
// memory.

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "vanto/core/NetworkAdapterInformation.h"
#include "vanto/win32/DisplayInformation.h"
#include "vanto/win32/DynamicLibrary.h"
#include "vanto/win32/FileTimes.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/MachineFacts.h"
#include "vanto/win32/NetworkAdapterInformation.h"
#include "vanto/win32/OSVersion.h"
#include "vanto/win32/ProcessorInformation.h"
#include "vanto/win32/SleepInhibitor.h"
#include "vanto/win32/System.h"
#include "vanto/win32/WindowsVersion.h"

namespace vanto::win32 {
namespace {

// The DPI awareness of the process.
std::atomic<std::int32_t> g_dpiAwareness{1};

// The record that DllGetVersion fills.
struct DllVersionInfo {
    std::uint32_t size;
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    std::uint32_t buildNumber;
    std::uint32_t platformId;
};
using DllGetVersionFunction = std::int32_t (*)(DllVersionInfo*);

constexpr std::uint32_t kMinimumShellVersion = 0x40000;

bool versionAtLeast(std::uint32_t version, std::uint32_t major, std::uint32_t minor) {
    return version >= (major << 16) + minor;
}

}  // namespace

String CSystem::getUserLanguage() {
    return languageTagOfLocale(userLocaleName());
}

String CSystem::getSystemLanguage() {
    return languageTagOfLocale(systemLocaleName());
}

String CSystem::getComputerName() {
    return computerName();
}

std::uint32_t CSystem::getProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

P<COSVersionInfo> CSystem::getOSVersion() {
    return win32::getOSVersion();
}

void CSystem::getMemoryStatus(MemoryStatus& status) {
    status = readMemoryStatus();
}

std::int32_t CSystem::getProcessorCount() {
    return processorCount();
}

P<IProcessorInformation> CSystem::createProcessorInformation() {
    return newObject<CProcessorInformation>();
}

String CSystem::getUserName() {
    return userName();
}

bool CSystem::isTouchInputAvailable() {
    return touchInputAvailable();
}

P<IArray> CSystem::getDisplayDevices() {
    const P<IArray> displays = CArray::create(10);
    for (const DisplayRecord& record : readConnectedDisplays()) {
        displays->add(newObject<CDisplayInformation>(record).get());
    }
    return displays;
}

P<IArray> CSystem::getNetworkAdapters() {
    const P<IArray> adapters = CArray::create(10);
    for (const NetworkAdapterRecord& record : readNetworkAdapters()) {
        adapters->add(newObject<CNetworkAdapterInformation>(record).get());
    }
    return adapters;
}

P<IFileTimes> CSystem::createFileTimes(const IURI& uri) {
    return newObject<win32::CFileTimes>(uri);
}

bool CSystem::preventSleep(std::uint32_t flags) {
    return m_sleepInhibitor->request(flags);
}

bool CSystem::isDpiAware() {
    return g_dpiAwareness.load() > 0;
}

void CSystem::setDpiAwareness(std::int32_t level) {
    g_dpiAwareness.store(level == 1 || level == 2 ? level : 0);
}

std::int32_t CSystem::getDpiAwareness() {
    return g_dpiAwareness.load();
}

// Library versions.

std::uint32_t CSystem::getDllVersion(const String& fileName) {
    const P<CDynamicLibrary> library = newObject<CDynamicLibrary>(fileName);
    if (!library->isLoaded()) {
        return 0;
    }
    const auto function =
        reinterpret_cast<DllGetVersionFunction>(library->getSymbol(String("DllGetVersion")));
    if (!function) {
        return 0;
    }
    DllVersionInfo info{};
    info.size = sizeof(info);
    if (function(&info) != 0) {
        return 0;
    }
    return (info.majorVersion << 16) + info.minorVersion;
}

std::uint32_t CSystem::cachedDllVersion(std::int32_t& cache, const char* fileName) {
    if (cache == -1) {
        std::uint32_t version = getDllVersion(String(fileName));
        if (version == 0) {
            version = kMinimumShellVersion;
        }
        cache = static_cast<std::int32_t>(version);
    }
    return static_cast<std::uint32_t>(cache);
}

std::uint32_t CSystem::getShell32Version() {
    return cachedDllVersion(m_shell32Version, "shell32.dll");
}

std::uint32_t CSystem::getShlwapiVersion() {
    return cachedDllVersion(m_shlwapiVersion, "shlwapi.dll");
}

std::uint32_t CSystem::getComctl32Version() {
    return cachedDllVersion(m_comctl32Version, "comctl32.dll");
}

bool CSystem::isShell32VersionAtLeast(std::uint32_t major, std::uint32_t minor) {
    return versionAtLeast(getShell32Version(), major, minor);
}

bool CSystem::isShlwapiVersionAtLeast(std::uint32_t major, std::uint32_t minor) {
    return versionAtLeast(getShlwapiVersion(), major, minor);
}

bool CSystem::isComctl32VersionAtLeast(std::uint32_t major, std::uint32_t minor) {
    return versionAtLeast(getComctl32Version(), major, minor);
}

// Version tests.

bool CSystem::isNT() {
    return kReportedWindowsVersion.ntPlatform;
}

bool CSystem::isWindows98OrLater() {
    return isWindowsVersionAtLeast(5, 0, 4, 10);
}

bool CSystem::isWindowsMEOrLater() {
    return isWindowsVersionAtLeast(5, 0, 4, 90);
}

bool CSystem::isWindows2000OrLater() {
    return isWindowsVersionAtLeast(5, 0, -1, -1);
}

bool CSystem::isWindowsXPFamily() {
    return isWindowsNTVersion(5, 1);
}

bool CSystem::isWindowsXPOrLater() {
    return isWindowsVersionAtLeast(5, 1, -1, -1);
}

bool CSystem::isWindowsVistaOrLater() {
    return isWindowsVersionAtLeast(6, 0, -1, -1);
}

bool CSystem::isWindows7OrLater() {
    return isWindowsVersionAtLeast(6, 1, -1, -1);
}

bool CSystem::isWindows8OrLater() {
    return isWindowsVersionAtLeast(6, 2, -1, -1);
}

// Item ID lists in the shell's memory.

void* CSystem::allocateShellMemory(std::size_t bytes) {
    return allocateItemIDList(bytes);
}

void CSystem::freeShellMemory(void* block) {
    freeItemIDList(static_cast<std::uint8_t*>(block));
}

std::uint8_t* CSystem::copyItemIdList(const std::uint8_t* list) {
    const std::size_t records = itemIDListRecordBytes(list);
    std::uint8_t* copy = allocateItemIDList(records + 3);
    if (copy) {
        if (records > 0) {
            std::memcpy(copy, list, records);
        }
        copy[records] = 0;
        copy[records + 1] = 0;
    }
    return copy;
}

std::uint8_t* CSystem::splitItemIdList(const std::uint8_t* list, std::uint8_t** last) {
    const std::size_t records = itemIDListRecordBytes(list);
    // The last record starts where the walk over the records stops before the end.
    std::size_t lastStart = records;
    for (std::size_t at = 0; at < records;) {
        lastStart = at;
        at += itemIDSize(list + at);
    }
    std::uint8_t* parent = allocateItemIDList(lastStart + 3);
    if (parent) {
        if (lastStart > 0) {
            std::memcpy(parent, list, lastStart);
        }
        parent[lastStart] = 0;
        parent[lastStart + 1] = 0;
    }
    if (last) {
        const std::size_t lastBytes = records - lastStart;
        *last = allocateItemIDList(lastBytes + 3);
        if (*last) {
            if (lastBytes > 0) {
                std::memcpy(*last, list + lastStart, lastBytes);
            }
            (*last)[lastBytes] = 0;
            (*last)[lastBytes + 1] = 0;
        }
    }
    return parent;
}

}  // namespace vanto::win32
