#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/app/PageFactory.h"

// The task pages and page callbacks of the page flows by role: the class each role is made of
// and the values it is made with. A role is made once and kept; two roles may share a class
// (the continue insert pages, the write pages). Constant data; any thread.
struct SPageRole {
    const char* role;
    const char* className;
    bool callback;
    std::vector<std::int32_t> values;
    std::vector<std::string> objects;
    std::vector<std::u16string> texts;

    SPageArgs args() const { return SPageArgs{values, texts, objects}; }
};

// Features the flows ask.
inline constexpr std::uint32_t kFeatureImageSelectionPage = 9;
inline constexpr std::uint32_t kFeatureMovieListVideo = 23;
inline constexpr std::uint32_t kFeatureDiscImageSwitcher = 47;
inline constexpr std::uint32_t kFeatureNoStartPage = 48;
inline constexpr std::uint32_t kFeatureMovieListEx = 84;

// Standing pages.
inline constexpr const char* kRoleStartPage = "startPage";
inline constexpr const char* kRoleImageProjectSelection = "imageProjectSelection";
inline constexpr const char* kRoleTrackList = "trackList";
inline constexpr const char* kRoleInsertAndOptions = "insertAndOptions";
inline constexpr const char* kRoleWrite = "write";
inline constexpr const char* kRoleImageOptions = "imageOptions";
inline constexpr const char* kRoleImageWrite = "imageWrite";
// Standing callbacks.
inline constexpr const char* kRoleTitle0 = "title0";
inline constexpr const char* kRoleTitle1 = "title1";
inline constexpr const char* kRoleTitle2 = "title2";
inline constexpr const char* kRoleStart = "start";
inline constexpr const char* kRoleStartBack = "startBack";
inline constexpr const char* kRoleContinue = "continue";
// Pages made on first use.
inline constexpr const char* kRoleContinueInsertProject = "continueInsertProject";
inline constexpr const char* kRoleContinueInsertEmpty = "continueInsertEmpty";
inline constexpr const char* kRoleAddFiles = "addFiles";
inline constexpr const char* kRoleMusicAddFiles = "musicAddFiles";
inline constexpr const char* kRoleAutostartAddFiles = "autostartAddFiles";
inline constexpr const char* kRoleSpanningAddFiles = "spanningAddFiles";
inline constexpr const char* kRoleEncryptedAddFiles = "encryptedAddFiles";
inline constexpr const char* kRoleMultiformatAddFiles = "multiformatAddFiles";
inline constexpr const char* kRoleAudioFormat = "audioFormat";
inline constexpr const char* kRoleConversion = "conversion";
inline constexpr const char* kRoleFilesystemOptions = "filesystemOptions";
inline constexpr const char* kRoleUpdateOptions = "updateOptions";
inline constexpr const char* kRoleImageOptionsType4 = "imageOptionsType4";
inline constexpr const char* kRoleSelectImage = "selectImage";
inline constexpr const char* kRoleMovieList = "movieList";
inline constexpr const char* kRoleMovieListEx = "movieListEx";
inline constexpr const char* kRoleCopySource = "copySource";
inline constexpr const char* kRoleRead = "read";
inline constexpr const char* kRoleCopyOptions = "copyOptions";
inline constexpr const char* kRoleDumpSource = "dumpSource";
inline constexpr const char* kRoleDumpOptions = "dumpOptions";
inline constexpr const char* kRoleDump = "dump";
inline constexpr const char* kRoleEraseInsert = "eraseInsert";
inline constexpr const char* kRoleErase = "erase";
inline constexpr const char* kRoleFinalizeInsert = "finalizeInsert";
inline constexpr const char* kRoleFolderDvd = "folderDvd";
inline constexpr const char* kRoleFolderBd = "folderBd";
inline constexpr const char* kRoleBackupProject = "backupProject";
inline constexpr const char* kRoleBackupOptions = "backupOptions";
inline constexpr const char* kRoleBackupInsert = "backupInsert";
inline constexpr const char* kRoleBackupStatus = "backupStatus";
inline constexpr const char* kRoleRestoreSource = "restoreSource";
inline constexpr const char* kRoleRestoreTree = "restoreTree";
inline constexpr const char* kRoleRestoreOptions = "restoreOptions";
inline constexpr const char* kRoleRestoreStatus = "restoreStatus";
inline constexpr const char* kRoleRipInsert = "ripInsert";
inline constexpr const char* kRoleRipTracks = "ripTracks";
inline constexpr const char* kRoleRipOptions = "ripOptions";
inline constexpr const char* kRoleRipStatus = "ripStatus";
inline constexpr const char* kRoleModifiedSource = "modifiedSource";
inline constexpr const char* kRoleModifiedImage = "modifiedImage";
inline constexpr const char* kRoleModifiedOptions = "modifiedOptions";
inline constexpr const char* kRoleSpanningOptions = "spanningOptions";
inline constexpr const char* kRoleSpanningWrite = "spanningWrite";
inline constexpr const char* kRolePassword = "password";
inline constexpr const char* kRoleEncryptedOptions = "encryptedOptions";
inline constexpr const char* kRoleEncryptedWrite = "encryptedWrite";
// Callbacks made on first use.
inline constexpr const char* kRoleSwitcher = "CDiscImageSwitcherPageCallback";
inline constexpr const char* kRoleUpdateSwitcher = "CUpdateDiscSwPageCallback";
inline constexpr const char* kRoleAutoStartSwitcher = "CAutoStartPageCallback";
inline constexpr const char* kRoleMultiformatSwitcher = "CDiscImageSwMultiformatPageCallback";
inline constexpr const char* kRoleVideoTSSwitcher = "CDiscImageSwVideoTSPageCallback";
inline constexpr const char* kRoleBdmvSwitcher = "CDiscImageSwBDMVPageCallback";
inline constexpr const char* kRoleInsertDiscMultiformat = "CInsertDiscMultiformatCDEx";
inline constexpr const char* kRoleVideoTSCallback = "CVideoTSPageCallback";
inline constexpr const char* kRoleCreateVideoTS = "CCreateVideoTSPageCallback";
inline constexpr const char* kRoleCreateBdmv = "CCreateBdmvPageCallback";
inline constexpr const char* kRoleCreateDiscImage = "CCreateDiscImagePageCallback";
inline constexpr const char* kRoleStartSpanning = "CStartDiscSpanningProjectPageCallback";
inline constexpr const char* kRolePrepareSpanning = "CPrepareDiscSpanningProjectCallback";
inline constexpr const char* kRoleEncryptedInit = "CCryptedDiscInitDocumentManagerCallback";
inline constexpr const char* kRoleEncryptedPassword = "CCryptedDiscPasswordDlgCallback";
inline constexpr const char* kRoleEncryptedInsertOptions =
    "CCryptedDiscInsertAndOptionsDlgCallback";
inline constexpr const char* kRoleInitDocumentManager = "CInitDocumentManagerCallback";
inline constexpr const char* kRolePrepareBackup = "CPrepareBackupProjectCallback";
inline constexpr const char* kRolePrepareDiscBackup = "CPrepareDiscBackupProjectCallback";
inline constexpr const char* kRoleInitRestore = "CInitRestoreProjectCallback";
inline constexpr const char* kRoleInitModifiedCopy = "CInitModifiedCopyCallback";
inline constexpr const char* kRoleCachingModifiedCopy = "CCachingModifiedCopyCallback";
inline constexpr const char* kRoleInsertNextDisc = "CInsertNextDiscCallback";

// The role's row, or null.
const SPageRole* FindPageRole(const std::string& role);
// Every role of the table.
std::vector<std::string> AllPageRoles();
// Whether a class name is one of a callback.
bool IsCallbackClass(const std::string& className);
// The plain add-files page's values as the type that makes it first gives them.
SPageArgs AddFilesArgs(std::int32_t type);
// The values of the pages whose texts come from the language (and the movie list, whose first
// value is the video feature's state).
SPageArgs MusicAddFilesArgs();
SPageArgs MultiformatAddFilesArgs();
SPageArgs AudioFormatArgs();
SPageArgs MovieListArgs(bool extended, bool videoFeature);
// The types whose flow makes sure that the drives were enumerated.
bool NeedsDriveEnumeration(std::int32_t type);
// The file filter of the music and multiformat add-files pages.
std::u16string AudioFileFilter();
