/*
 * Maps role names to the page or callback class each is made of, together with its construction
 * values, and answers the questions the flows ask about project types. One constant table holds
 * the rows; the lookups scan it from the top. The functions returning SPageArgs start from a row's
 * args(), which builds a fresh copy, and then put in what depends on the project type, a feature
 * or the language, so the table itself never changes. They dereference the found row without a
 * check, so the roles they name must stay in the table.
 */
#include "kelvad/app/PageRoles.h"

#include "kelvad/app/ProjectTypes.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using V = std::vector<std::int32_t>;
using O = std::vector<std::string>;

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. Each row gives role, class, callback flag, values, objects and texts; note that
// objects come before texts here, while args() passes texts first. Texts are empty in every row
// because they need a language lookup at run time. Rows sharing a class, such as kRoleWrite and
// kRoleImageWrite, stay separate because pages are kept by role, so each role gets its own object.
// From kRoleSwitcher on, the role string is also the class name, so changing such a constant
// changes the class that is asked for.
const std::vector<SPageRole>& roles() {
    static const std::vector<SPageRole> table = {
        {kRoleStartPage, "CSelectProjectTypeDlg", false, {}, {}, {}},
        {kRoleImageProjectSelection, "CSelectImageProjectDlg", false, {}, {}, {}},
        {kRoleTrackList, "CPlaylistDlg", false, {}, {}, {}},
        {kRoleInsertAndOptions, "CInsertAndOptionsPage", false, V{1, 3, 1}, {}, {}},
        {kRoleWrite, "CWriteStatusDlg", false, V{1004}, {}, {}},
        {kRoleImageOptions, "CDumpImageOptionsPage", false, V{0}, O{kObjProjectImageFormats}, {}},
        {kRoleImageWrite, "CWriteStatusDlg", false, V{1004}, {}, {}},
        {kRoleTitle0, "CTitlebarPageCallback", true, V{0}, {}, {}},
        {kRoleTitle1, "CTitlebarPageCallback", true, V{1}, {}, {}},
        {kRoleTitle2, "CTitlebarPageCallback", true, V{2}, {}, {}},
        {kRoleStart, "CStartProjectPageCallback", true, V{1}, {}, {}},
        {kRoleStartBack, "CStartProjectPageCallback", true, V{0}, {}, {}},
        {kRoleContinue, "CContinueProjectPageCallback", true, V{1}, {}, {}},
        {kRoleContinueInsertProject, "CInsertPage", false, V{3, 1}, {}, {}},
        {kRoleContinueInsertEmpty, "CInsertPage", false, V{3, 1}, {}, {}},
        {kRoleAddFiles, "CAddFilesPage", false, V{0, 0, 0x24}, O{kObjAudioConverter1}, {}},
        {kRoleMusicAddFiles, "CAddFilesPage", false, V{0, 0, 0x42}, O{kObjAudioConverter1}, {}},
        {kRoleAutostartAddFiles, "CAddFilesPage", false, V{1, 0, 0}, O{kObjAudioConverter1}, {}},
        {kRoleSpanningAddFiles, "CAddFilesPage", false, V{2, 0, 4}, O{kObjAudioConverter1}, {}},
        {kRoleEncryptedAddFiles, "CAddFilesPage", false, V{3, 0, 4}, O{kObjAudioConverter1}, {}},
        {kRoleMultiformatAddFiles,
         "CAddFilesPage",
         false,
         V{0, 1, 0x48},
         O{kObjAudioConverter2},
         {}},
        {kRoleAudioFormat, "CMultiformatSettingsDlgEx", false, {}, O{kObjMultiformatSettings}, {}},
        {kRoleConversion, "CMultiformatConvertStatusPage", false, {}, O{kObjAudioConverter2}, {}},
        {kRoleFilesystemOptions, "CFilesystemOptionsPage", false, {}, {}, {}},
        {kRoleUpdateOptions, "CInsertAndOptionsForUpdate", false, V{1, 3}, {}, {}},
        {kRoleImageOptionsType4, "CInsertAndOptionsPage", false, V{1, 3, 0}, {}, {}},
        {kRoleSelectImage, "CSelectImagePage", false, V{0}, {}, {}},
        {kRoleMovieList, "CMovieListDlg", false, V{0, 1125}, {}, {}},
        {kRoleMovieListEx, "CMovieListDlgEx", false, V{0, 1186}, {}, {}},
        {kRoleCopySource, "CInsertForCopy", false, V{0}, {}, {}},
        {kRoleRead, "CReadStatusPage", false, V{0}, {}, {}},
        {kRoleCopyOptions, "CInsertAndOptionsForCopy", false, V{1, 3}, {}, {}},
        {kRoleDumpSource, "CInsertPage", false, V{0, 1}, {}, {}},
        {kRoleDumpOptions, "CDumpImageOptionsPage", false, V{0}, O{kObjDiscImageFormats}, {}},
        {kRoleDump, "CDumpStatusPage", false, V{0}, {}, {}},
        {kRoleEraseInsert, "CInsertForErase", false, {}, {}, {}},
        {kRoleErase, "CEraseStatusDlg", false, V{0}, {}, {}},
        {kRoleFinalizeInsert, "CInsertForFinalize", false, {}, {}, {}},
        {kRoleFolderDvd, "CSelectVideoTSFolderPage", false, V{1, 0}, {}, {}},
        {kRoleFolderBd, "CSelectVideoTSFolderPage", false, V{2, 0}, {}, {}},
        {kRoleBackupProject, "CBackupProjectPage", false, V{0}, {}, {}},
        {kRoleBackupOptions, "CBackupOptionsPage", false, {}, {}, {}},
        {kRoleBackupInsert, "CInsertAndOptionsForBackup", false, V{8, 3}, {}, {}},
        {kRoleBackupStatus, "CBackupStatusPage", false, {}, {}, {}},
        {kRoleRestoreSource, "CRestoreBackupSourcePage", false, {}, {}, {}},
        {kRoleRestoreTree, "CRestoreBackupTreeList", false, {}, {}, {}},
        {kRoleRestoreOptions, "CRestoreBackupOptionsPage", false, {}, {}, {}},
        {kRoleRestoreStatus, "CRestoreBackupStatusPage", false, {}, {}, {}},
        {kRoleRipInsert, "CInsertPage", false, V{5, 1}, {}, {}},
        {kRoleRipTracks, "CRipSelectTracksPage", false, V{0}, {}, {}},
        {kRoleRipOptions, "CRipOptionsPage", false, V{0}, {}, {}},
        {kRoleRipStatus, "CRipStatusPage", false, V{0}, {}, {}},
        {kRoleModifiedSource, "CInsertPage", false, V{9, 1}, {}, {}},
        {kRoleModifiedImage, "CWriteDiscImageStatusPage", false, {}, {}, {}},
        {kRoleModifiedOptions, "CInsertAndOptionsPage", false, V{1, 3, 0}, {}, {}},
        {kRoleSpanningOptions, "CInsertAndOptionsForDiscSpanning", false, V{1, 3, 1}, {}, {}},
        {kRoleSpanningWrite, "CWriteStatusForDiscSpanning", false, {}, {}, {}},
        {kRolePassword, "CCryptedPasswordAndOptionsDlg", false, {}, {}, {}},
        {kRoleEncryptedOptions, "CInsertAndOptionsForCrypted", false, V{1, 3, 0}, {}, {}},
        {kRoleEncryptedWrite, "CCryptedWriteStatusDlg", false, {}, {}, {}},
        {kRoleSwitcher, kRoleSwitcher, true, {}, {}, {}},
        {kRoleUpdateSwitcher, kRoleUpdateSwitcher, true, {}, {}, {}},
        {kRoleAutoStartSwitcher, kRoleAutoStartSwitcher, true, {}, {}, {}},
        {kRoleMultiformatSwitcher, kRoleMultiformatSwitcher, true, {}, {}, {}},
        {kRoleVideoTSSwitcher, kRoleVideoTSSwitcher, true, {}, {}, {}},
        {kRoleBdmvSwitcher, kRoleBdmvSwitcher, true, {}, {}, {}},
        {kRoleInsertDiscMultiformat, kRoleInsertDiscMultiformat, true, {}, {}, {}},
        {kRoleVideoTSCallback, kRoleVideoTSCallback, true, {}, {}, {}},
        {kRoleCreateVideoTS, kRoleCreateVideoTS, true, {}, {}, {}},
        {kRoleCreateBdmv, kRoleCreateBdmv, true, {}, {}, {}},
        {kRoleCreateDiscImage, kRoleCreateDiscImage, true, {}, {}, {}},
        {kRoleStartSpanning, kRoleStartSpanning, true, V{1}, {}, {}},
        {kRolePrepareSpanning, kRolePrepareSpanning, true, {}, {}, {}},
        {kRoleEncryptedInit, kRoleEncryptedInit, true, {}, {}, {}},
        {kRoleEncryptedPassword, kRoleEncryptedPassword, true, {}, {}, {}},
        {kRoleEncryptedInsertOptions, kRoleEncryptedInsertOptions, true, {}, {}, {}},
        {kRoleInitDocumentManager, kRoleInitDocumentManager, true, {}, {}, {}},
        {kRolePrepareBackup, kRolePrepareBackup, true, {}, {}, {}},
        {kRolePrepareDiscBackup, kRolePrepareDiscBackup, true, {}, {}, {}},
        {kRoleInitRestore, kRoleInitRestore, true, {}, {}, {}},
        {kRoleInitModifiedCopy, kRoleInitModifiedCopy, true, {}, {}, {}},
        {kRoleCachingModifiedCopy, kRoleCachingModifiedCopy, true, {}, {}, {}},
        {kRoleInsertNextDisc, kRoleInsertNextDisc, true, {}, {}, {}},
    };
    return table;
}

// Looks the text up anew on each call and converts it to std::u16string, the type the page texts
// are held in. Both arguments are read as UTF-8.
std::u16string lookup(const char* key, const char* english) {
    return vanto::lookupText(vanto::String::fromUTF8(key), vanto::String::fromUTF8(english))
        .toStdU16String();
}

// Joins name and pattern pairs separated by "|", with "||" closing the list. The patterns argument
// must bring its own leading and trailing "|", since none is added around it. With the English
// texts and u"|*.MP3;*.OGG|" the result is "All supported audio files|*.MP3;*.OGG|All
// Files|*.*||".
std::u16string audioFilter(const char16_t* patterns) {
    return lookup("Global.Ext.AllSupportedAudioFiles", "All supported audio files") + patterns +
           lookup("Global.Ext.AllFiles", "All Files") + u"|*.*||";
}

}  // namespace

// Compares the characters of the role, not the pointers, and returns the first match; a second row
// with the same role would never be reached. The pointer refers to the static table, so the caller
// must not free it.
const SPageRole* FindPageRole(const std::string& role) {
    for (const SPageRole& row : roles()) {
        if (role == row.role) {
            return &row;
        }
    }
    return nullptr;
}

// Keeps the table's order and copies the names into strings the caller owns.
std::vector<std::string> AllPageRoles() {
    std::vector<std::string> all;
    for (const SPageRole& row : roles()) {
        all.push_back(row.role);
    }
    return all;
}

// The first row of the class decides, which is enough only as long as all rows sharing a class
// carry the same callback flag, as the three CTitlebarPageCallback rows do. A class that is not in
// the table gives false, the same answer as a page class.
bool IsCallbackClass(const std::string& className) {
    for (const SPageRole& row : roles()) {
        if (className == row.className) {
            return row.callback;
        }
    }
    return false;
}

SPageArgs AddFilesArgs(std::int32_t type) {
    SPageArgs args = FindPageRole(kRoleAddFiles)->args();
    // The row must keep at least three values for this index to be valid. Types 1 and 18 get {0,
    // 0, 0x24}; another type, say 5, gets {0, 0, 4}.
    args.values[2] = type == 1 || type == 18 ? 0x24 : 4;
    return args;
}

// Every pattern carries its "*": an entry without one would match only a file named like the
// extension itself.
std::u16string AudioFileFilter() {
    return audioFilter(u"|*.MP3;*.OGG;*.APE;*.OPUS;*.FLAC;*.WMA;*.WAV;*.WPL;*.XSPF;*.M3U|");
}

namespace {

// An audio add-files page: its title, its description and the audio filter.
SPageArgs audioAddFilesArgs(const char* role, const char* titleKey, const char* title,
                            const char* descriptionKey, const char* description) {
    // The role passed in must have a table row. Its values and objects are kept as they are, and
    // only the texts are replaced.
    SPageArgs args = FindPageRole(role)->args();
    // The texts go by position: title, description, filter, then two empty entries. Nothing here
    // replaces %MEDIUMTYPE% in the description; the placeholder is passed on in the text.
    args.texts = {lookup(titleKey, title), lookup(descriptionKey, description), AudioFileFilter(),
                  u"", u""};
    return args;
}

}  // namespace

SPageArgs MusicAddFilesArgs() {
    return audioAddFilesArgs(kRoleMusicAddFiles, "CAddFilesAndDirsDlg.Title.SongFiles",
                             "Add Music Files", "CAddFilesAndDirsDlg.Description.MusicFiles",
                             "Add music files and folders you want to record on %MEDIUMTYPE% to "
                             "the list below.");
}

SPageArgs MultiformatAddFilesArgs() {
    return audioAddFilesArgs(kRoleMultiformatAddFiles, "CAddFilesAndDirsDlg.Title.MultiformatFiles",
                             "Add Audio Files", "CAddFilesAndDirsDlg.Description.MultiformatFiles",
                             "Add Audio files and folders you want to record on %MEDIUMTYPE% to "
                             "the list below.");
}

SPageArgs AudioFormatArgs() {
    SPageArgs args = FindPageRole(kRoleAudioFormat)->args();
    // This page takes a single text, its title, unlike the five of the audio add-files pages.
    args.texts = {lookup("CMultiformatSettingsDlg.Title.MultiformatFiles", "Audio Format Options")};
    return args;
}

// The two roles differ in class and in their second value, which is left alone. With the video
// feature on, the plain list gets {1, 1125} and the extended one {1, 1186}; with it off, the first
// value is 0.
SPageArgs MovieListArgs(bool extended, bool videoFeature) {
    SPageArgs args = FindPageRole(extended ? kRoleMovieListEx : kRoleMovieList)->args();
    args.values[0] = videoFeature ? 1 : 0;
    return args;
}

// Two tests in turn: a type whose table row has the data disc flow qualifies at once, and any
// other type only when its number is in the list below. A new type with a different flow therefore
// gets false until it is added there.
bool NeedsDriveEnumeration(std::int32_t type) {
    switch (GetProjectTypeRow(type).flow) {
        case ProjectFlow::kDataDisc:
            return true;
        default:
            break;
    }
    // These numbers are matched whatever flow the type has: 34 gives true through this list, while
    // 4 would give true only through the data disc flow above.
    for (const std::int32_t listed : {3, 5, 10, 15, 17, 19, 20, 29, 30, 31, 32, 34}) {
        if (listed == type) {
            return true;
        }
    }
    return false;
}
