#pragma once

#include <wx/string.h>

#include <string>
#include <utility>

#include "pelk2/pelk2.h"

namespace common::anvil::wx {

// The entry points of the disc-access engine that the wrapper calls, as one table, the way a
// module binds a library it imports by name. pelkEntryPoints() is the engine linked into the
// program; tests hand the wrapper a table of their own where they need answers the engine
// cannot give. A table is constant and may be read from any thread.
struct PelkEntryPoints {
    decltype(&PELK_Create) create;
    decltype(&PELK_AddRef) addRef;
    decltype(&PELK_Release) release;
    decltype(&PELK_GetLastError) getLastError;
    decltype(&PELK_EnumerateDrives) enumerateDrives;
    decltype(&PELK_GetDriveCount) getDriveCount;
    decltype(&PELK_OpenDrive) openDrive;
    decltype(&PELK_DriveGetNameW) driveGetName;
    decltype(&PELK_DriveGetPathW) driveGetPath;
    decltype(&PELK_DriveOpenTray) driveOpenTray;
    decltype(&PELK_DriveCloseTray) driveCloseTray;
    decltype(&PELK_DriveOpenDisc) driveOpenDisc;
    decltype(&PELK_DiscGetComponentCount) discGetComponentCount;
    decltype(&PELK_DiscGetComponentType) discGetComponentType;
    decltype(&PELK_DiscGetMediumType) discGetMediumType;
    decltype(&PELK_DiscIsEmpty) discIsEmpty;
    decltype(&PELK_DiscGetCapacityBytes) discGetCapacityBytes;
    decltype(&PELK_DiscGetUsedSpaceFraction) discGetUsedSpaceFraction;
    decltype(&PELK_DiscDataGetMaxTitleLength) discDataGetMaxTitleLength;
    decltype(&PELK_DiscDataGetTitleW) discDataGetTitle;
    decltype(&PELK_DiscDataCreateCursorW) discDataCreateCursor;
    decltype(&PELK_DataCursorNext) dataCursorNext;
    decltype(&PELK_DataCursorGetNameW) dataCursorGetName;
    decltype(&PELK_DataCursorIsFolder) dataCursorIsFolder;
    decltype(&PELK_DataCursorGetSize) dataCursorGetSize;
    decltype(&PELK_CreateDataProject) createDataProject;
    decltype(&PELK_CreateEraseProject) createEraseProject;
    decltype(&PELK_ProjectSetType) projectSetType;
    decltype(&PELK_ProjectSetFinalizePolicy) projectSetFinalizePolicy;
    decltype(&PELK_ProjectSetWriteMode) projectSetWriteMode;
    decltype(&PELK_ProjectSetDestDisc) projectSetDestDisc;
    decltype(&PELK_ProjectSetWriteSpeed) projectSetWriteSpeed;
    decltype(&PELK_ProjectSetWriteOpenTray) projectSetWriteOpenTray;
    decltype(&PELK_ProjectGetWriteSpeedList) projectGetWriteSpeedList;
    decltype(&PELK_ProjectSetUDFVersion) projectSetUdfVersion;
    decltype(&PELK_DataProjectPrepareVideoTS) dataProjectPrepareVideoTs;
    decltype(&PELK_ProjectGetVirtualDisc) projectGetVirtualDisc;
    decltype(&PELK_DiscDataCreateFolderW) discDataCreateFolder;
    decltype(&PELK_DiscDataAddFileW) discDataAddFile;
    decltype(&PELK_DiscDataSetTitleW) discDataSetTitle;
    decltype(&PELK_ProjectSetProgressCallback) projectSetProgressCallback;
    decltype(&PELK_ProjectWrite) projectWrite;
};

// The engine linked into the program.
const PelkEntryPoints& pelkEntryPoints();

// A text the engine returned, copied at once; null reads as empty.
wxString fromEngineText(const char16_t* text);
// A text as the engine takes it (UTF-16).
std::u16string toEngineText(const wxString& text);

// One counted engine handle, released through its table when the holder goes; move-only.
class CPelkHandle {
public:
    CPelkHandle() = default;
    CPelkHandle(const PelkEntryPoints& api, PELK_HANDLE handle) : m_api(&api), m_handle(handle) {}
    CPelkHandle(CPelkHandle&& other) noexcept
        : m_api(other.m_api), m_handle(std::exchange(other.m_handle, nullptr)) {}
    CPelkHandle& operator=(CPelkHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_api = other.m_api;
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    CPelkHandle(const CPelkHandle&) = delete;
    CPelkHandle& operator=(const CPelkHandle&) = delete;
    ~CPelkHandle() { reset(); }

    PELK_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Releases the handle now.
    void reset() {
        if (m_handle != nullptr) {
            m_api->release(std::exchange(m_handle, nullptr));
        }
    }

private:
    const PelkEntryPoints* m_api = nullptr;
    PELK_HANDLE m_handle = nullptr;
};

}  // namespace common::anvil::wx
