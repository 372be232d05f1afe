/*
 * Supplies the table through which the wrapper reaches the linked engine. The table is built on
 * the first call and stays until the program ends, so holders such as CPelkHandle may keep a plain
 * pointer to it.
 */
#include "common/discaccess/PelkEntryPoints.h"

namespace common::anvil::wx {

const PelkEntryPoints& pelkEntryPoints() {
    // The addresses are matched to the fields of PelkEntryPoints by position alone. A new entry
    // goes to the same place in both lists; two functions with the same signature that trade
    // places would still compile and call each other's code.
    static const PelkEntryPoints entryPoints{
        &PELK_Create,
        &PELK_AddRef,
        &PELK_Release,
        &PELK_GetLastError,
        &PELK_EnumerateDrives,
        &PELK_GetDriveCount,
        &PELK_OpenDrive,
        &PELK_DriveGetNameW,
        &PELK_DriveGetPathW,
        &PELK_DriveOpenTray,
        &PELK_DriveCloseTray,
        &PELK_DriveOpenDisc,
        &PELK_DiscGetComponentCount,
        &PELK_DiscGetComponentType,
        &PELK_DiscGetMediumType,
        &PELK_DiscIsEmpty,
        &PELK_DiscGetCapacityBytes,
        &PELK_DiscGetUsedSpaceFraction,
        &PELK_DiscDataGetMaxTitleLength,
        &PELK_DiscDataGetTitleW,
        &PELK_DiscDataCreateCursorW,
        &PELK_DataCursorNext,
        &PELK_DataCursorGetNameW,
        &PELK_DataCursorIsFolder,
        &PELK_DataCursorGetSize,
        &PELK_CreateDataProject,
        &PELK_CreateEraseProject,
        &PELK_ProjectSetType,
        &PELK_ProjectSetFinalizePolicy,
        &PELK_ProjectSetWriteMode,
        &PELK_ProjectSetDestDisc,
        &PELK_ProjectSetWriteSpeed,
        &PELK_ProjectSetWriteOpenTray,
        &PELK_ProjectGetWriteSpeedList,
        &PELK_ProjectSetUDFVersion,
        &PELK_DataProjectPrepareVideoTS,
        &PELK_ProjectGetVirtualDisc,
        &PELK_DiscDataCreateFolderW,
        &PELK_DiscDataAddFileW,
        &PELK_DiscDataSetTitleW,
        &PELK_ProjectSetProgressCallback,
        &PELK_ProjectWrite,
    };
    return entryPoints;
}

}  // namespace common::anvil::wx
