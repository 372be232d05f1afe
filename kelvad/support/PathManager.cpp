/*
 * Turns a module number and a folder number into a path, and creates the folder or reports it
 * missing where the rule of that folder asks for it. GetFolder joins a base folder, a fixed name
 * and the subfolder from ModuleFolder; cases that do not return early then share one
 * create-and-check ending. The media folders and the parent of the temporary folder come from the
 * application's profile through the setting getters. Init needs the application services in place:
 * it sets the temporary folder, then completes the media settings, and last works out the engine's
 * log file name.
 */
#include "kelvad/support/PathManager.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/StandardFolders.h"

namespace {

constexpr const char16_t* kGeneral = u"General";
constexpr const char16_t* kCachingFolderPath = u"CachingFolderPath";

// Settings entries of the media folders 24-27, in folder order.
constexpr std::array<const char16_t*, 4> kUserFolderEntries = {
    u"MyMusicFolderPath", u"MyMoviesFolderPath", u"MyPicturesFolderPath", u"MyDocumentsFolderPath"};
// The user directories that give the media folders their defaults, in folder order.
constexpr std::array<const char*, 4> kUserDirNames = {"MUSIC", "VIDEOS", "PICTURES", "DOCUMENTS"};

// An empty path stays empty; adding the slash would turn "no path" into the root folder "/".
std::u16string withSlash(std::u16string path) {
    if (!path.empty() && path.back() != u'/') {
        path += u'/';
    }
    return path;
}

std::u16string fromNative(const std::string& path) {
    return withSlash(utf8ToWstring(path));
}

// stat follows symbolic links, so a link to a folder counts as one. A path that is empty, missing
// or cannot be examined gives false.
bool isFolder(const std::u16string& path) {
    struct stat facts {};
    return !path.empty() && ::stat(wstringToUtf8(path).c_str(), &facts) == 0 &&
           S_ISDIR(facts.st_mode);
}

// Creates missing parents too. The error is dropped, so a caller that depends on the folder has to
// test it with isFolder afterwards.
void createFolder(const std::u16string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(wstringToUtf8(path)), ignored);
}

std::u16string numberText(unsigned value) {
    return utf8ToWstring(std::to_string(value));
}

// Goes on behind the inserted text, so a replacement that itself contains the searched text is not
// replaced again. The searched text must not be empty: it would match at every position and the
// loop would not end.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::u16string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

// Dereferences the services without a test, so they must exist before a method that uses them is
// called.
IAppServices& app() {
    return *getAppServices();
}

}  // namespace

// Remembers the constructing thread; ReportMissing shows its message box on that thread only, so
// the object has to be made on the GUI thread.
CPathManager::CPathManager() : m_guiThread(std::this_thread::get_id()) {}

// Several modules share a subfolder: 0 and 7 to 11 use "default/", 2 and 3 use "slideshoweditor/".
// Names that are not empty end with "/", which GetFolder relies on when it appends them and when
// folder 31 cuts the last character off. An empty answer, as for 15 or 20, makes GetFolder use the
// base folder itself.
std::u16string CPathManager::ModuleFolder(unsigned module) {
    switch (module) {
        case 0:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return u"default/";
        case 1:
            return u"covereditor/";
        case 2:
        case 3:
            return u"slideshoweditor/";
        case 4:
            return u"movieeditor/";
        case 5:
            return u"movieplayer/";
        case 6:
            return u"graphics/";
        case 12:
            return u"autoruneditor/";
        case 13:
            return u"wxPreview/";
        case 14:
            return u"authoringeditor/";
        case 16:
            return u"isobrowser/";
        case 17:
            return u"backupsyncer/";
        case 18:
            return u"zubsecexplorer/";
        case 19:
            return u"coverart/";
        case 21:
            return u"carwizard/";
        default:
            return {};
    }
}

// Modules without a name here get the bare log folder as the answer for folder 11, because the
// file part stays empty.
std::u16string CPathManager::ModuleLogFile(unsigned module) {
    switch (module) {
        case 3:
            return u"slideshoweditor.log";
        case 4:
            return u"movieeditor.log";
        case kModuleEngine:
            return u"quilmont-vorx-log.txt";
        case 9:
            return u"zubburnmvd.xml";
        case 10:
            return u"report.xml";
        case 11:
            return u"quilmont-kelvad-log.xml";
        default:
            return {};
    }
}

// Tries to create the folder on every call, so one deleted during the run comes back at the next
// request.
std::u16string CPathManager::GetRoamingDataFolder() {
    const std::u16string folder = fromNative(vanto::win32::dataHome()) + u"tarnwell/";
    createFolder(folder);
    // Without a usable data folder the program's own folder stands in.
    return isFolder(folder) ? folder : withSlash(app().GetResourceFolder());
}

std::u16string CPathManager::GetLocalDataFolder() {
    return GetRoamingDataFolder();
}

// Cases only fill in path, file and the two flags; the work on disk is done once after the switch.
// For example, module 1 with folder 4 gives the resource folder plus "skins/covereditor/", checked
// but not created, while module 8 with folder 11 gives the log folder, created when missing, plus
// "quilmont-vorx-log.txt". A new case that returns directly skips both creation and check.
std::u16string CPathManager::GetFolder(unsigned module, unsigned folder) {
    IAppServices& services = app();
    // The main program's skin folders come from the application as they are, with no creation or
    // check. For other modules 4 and 5 are handled by the switch below, and 28 and 29 end in its
    // default case.
    if (module == 0) {
        switch (folder) {
            case 4:
                return services.GetSkinFolder();
            case 5:
                return services.GetDefaultSkinImagesFolder();
            case 28:
                return services.GetSkinFolder() + u"animations/";
            case 29:
                return services.GetDefaultSkinImagesFolder() + u"animations/";
            default:
                break;
        }
    }
    if (module == 20 && folder == 35) {
        return fromNative(vanto::win32::userDir("MUSIC"));
    }

    const std::u16string m = ModuleFolder(module);
    const std::u16string p = withSlash(services.GetResourceFolder());
    // Kept as lambdas so that a base is worked out only by the cases that use it; data in
    // particular creates a folder on disk when called.
    const auto logs = [] { return fromNative(vanto::win32::stateHome()) + u"tarnwell/logs/"; };
    const auto data = [this] { return GetRoamingDataFolder(); };
    const auto cache = [] { return fromNative(vanto::win32::cacheHome()) + u"tarnwell/"; };

    std::u16string path;
    std::u16string file;
    bool create = false;
    // Checking is the default, so a case has to opt out when a missing folder is no error.
    bool check = true;
    switch (folder) {
        case 0:
            path = p + u"animations/" + m;
            break;
        case 1:
            path = p + u"data/" + m;
            break;
        case 2:
            path = p + u"filter/" + m;
            break;
        case 3:
            path = p + u"lang/";
            break;
        case 4:
            path = p + u"skins/" + m;
            break;
        case 5:
            path = p;
            break;
        case 6:
            // Before a temporary folder is set this is empty; creation then does nothing, and the
            // check below reports the folder as missing.
            path = GetTempFolder();
            create = true;
            break;
        case 7:
            path = p + u"themes/" + m;
            break;
        case 8:
            path = logs();
            create = true;
            break;
        case 9:
            path = data() + u"templates/" + m;
            create = true;
            break;
        case 10:
            path = data() + u"userdata/" + m;
            create = true;
            break;
        case 11:
            path = logs();
            file = ModuleLogFile(module);
            create = true;
            break;
        case 12:
            path = logs();
            file = ModuleLogFile(module) + u".old";
            create = true;
            break;
        case 13:
            path = p + u"template/" + m;
            break;
        case 14:
            path = p + u"layouts/" + m;
            break;
        case 15:
            path = p + u"res/";
            break;
        case 16:
            path = cache() + u"filecache/" + m;
            create = true;
            break;
        case 17:
            path = p + u"filter/";
            break;
        case 18:
            path = data() + u"userskins/";
            create = true;
            break;
        case 19:
            path = p + u"skins/" + m + u"default/userskintemplate/";
            file = u"userskin.info";
            break;
        // With a current skin the module's folder in it is answered without a look at the disk.
        // Otherwise the folder below "skins/" is created, and a failure to do so is not reported.
        case 20: {
            const std::u16string current = services.GetCurrentSkinFolder();
            if (!current.empty()) {
                return current + m;
            }
            path = p + u"skins/" + m;
            createFolder(path);
            return path;
        }
        case 21:
            path = GetTempFolder() + m;
            create = true;
            break;
        case 22:
            path = p + u"multimedia/";
            file = u"shutdown.mp3";
            break;
        case 23:
            path = p + u"skins/common/flags/";
            break;
        case 24:
        case 25:
        case 26:
        case 27:
            // The program's media folders below the user's are made by what first saves into
            // them: asking for one leaves the home folder as it is.
            path = withSlash(GetUserFolderSetting(folder)) + m;
            // A missing media folder is normal as long as nothing was saved there, so it must not
            // bring up the message about a wrong installation.
            check = false;
            break;
        case 30:
            path = p + u"res/" + m;
            break;
        // The suffix belongs to the folder name, so the slash has to go first: "movieeditor/"
        // becomes "themes/movieeditor_musiceffect/". The test for empty protects pop_back, which
        // must not be called on an empty string.
        case 31: {
            std::u16string bare = m;
            if (!bare.empty()) {
                bare.pop_back();
            }
            path = p + u"themes/" + bare + u"_musiceffect/";
            break;
        }
        case 32:
            path = data() + u"movieeditor_recoding/";
            create = true;
            break;
        case 33:
            path = GetTempFolder() + u"autosave/";
            create = true;
            break;
        case 34:
            path = data() + u"themes/" + m;
            create = true;
            break;
        case 36:
            path = services.GetCurrentSkinFolder() + u"baseskin/";
            // A current skin without this folder brings no message; the caller gets the path
            // either way. Folder 37, the same folder in the default skin, is checked.
            check = false;
            break;
        case 37:
            path = p + u"skins/default/default/baseskin/";
            break;
        case 38:
            return services.GetCurrentSkinFolder() + u"sovrel/";
        case 39:
            return p + u"skins/default/default/sovrel/";
        // Unknown numbers answer the program folder, as do 28, 29 and 35 for modules that were not
        // handled above.
        default:
            path = p;
            break;
    }

    if (create) {
        createFolder(path);
    }
    // Runs after the creation, so a creation that failed silently is noticed here. Only the folder
    // is tested: file is appended afterwards, and a log that was not written yet is no error.
    if (check && !isFolder(path)) {
        ReportMissing(path, module, folder);
    }
    return path + file;
}

// The message shows the full path, while the report entry carries only the two numbers, such as
// "4:1" for module 4 and folder 1.
void CPathManager::ReportMissing(const std::u16string& path, unsigned module, unsigned folder) {
    vanto::String localized;
    vanto::localizeString(localized, u"CKelvadApp.WrongInstallationMissingPath",
                          u"The program was not installed correctly.\nA path is missing:\n %PATH%");
    std::u16string text = localized.toStdU16String();
    replaceAll(text, u"%PATH%", path);
    const std::u16string code = numberText(module) + u":" + numberText(folder);
    text += u"\n" + code;
    // There may be no report; the message is then the only trace. The entry is made before the
    // message box is opened.
    if (CSessionReport* report = app().GetSessionReport()) {
        report->AddErrorW(u"Path is missing: " + code);
    }
    // A message box belongs to the GUI thread; the engine's threads leave the report entry only.
    if (std::this_thread::get_id() == m_guiThread) {
        app().ShowMessageNoCaption(text, kMessageIconError);
    }
}

std::u16string CPathManager::GetCachingFolderSetting() {
    return app().GetProfileString(kGeneral, kCachingFolderPath, u"");
}

// The range test protects the array index: 26 - 24 = 2 picks "MyPicturesFolderPath", while a
// number below 24 would wrap around as unsigned.
std::u16string CPathManager::GetUserFolderSetting(unsigned folder) {
    if (folder < kFolderUserMusic || folder > kFolderUserDocuments) {
        return {};
    }
    return app().GetProfileString(kGeneral, kUserFolderEntries[folder - kFolderUserMusic], u"");
}

// An empty path is refused, so a stored folder cannot be erased this way. Whether the folder
// exists is not tested.
void CPathManager::SetUserFolder(unsigned folder, const std::u16string& path) {
    if (path.empty() || folder < kFolderUserMusic || folder > kFolderUserDocuments) {
        return;
    }
    // The slash is added before the comparison because stored values carry one: "/data/Music"
    // against a stored "/data/Music/" would otherwise look like a change and be written each time.
    const std::u16string normalised = withSlash(path);
    // Paths are case-sensitive here: only an exact match is the stored value.
    if (GetUserFolderSetting(folder) != normalised) {
        app().WriteProfileString(kGeneral, kUserFolderEntries[folder - kFolderUserMusic],
                                 normalised);
    }
}

std::u16string CPathManager::DefaultTempParent() {
    return fromNative(vanto::win32::cacheHome()) + u"tarnwell/";
}

void CPathManager::Init() {
    std::u16string parent = GetCachingFolderSetting();
    // A stored parent that is gone, for instance on a drive that is not mounted, is replaced by
    // the default for this run.
    if (parent.empty() || !isFolder(parent)) {
        parent = DefaultTempParent();
        createFolder(parent);
    }
    SetTempFolder(parent);

    // A setting that is empty or whose folder cannot be found is overwritten with the user
    // directory plus the application's name. For folder 25 the index is 1, which gives the
    // "VIDEOS" directory. The default itself is not created here, so while it is missing, each
    // Init works it out again; SetUserFolder then writes only if the result differs. Both arrays
    // must keep the order of the folder numbers.
    for (unsigned folder = kFolderUserMusic; folder <= kFolderUserDocuments; ++folder) {
        std::u16string value = GetUserFolderSetting(folder);
        if (value.empty() || !isFolder(value)) {
            value = fromNative(vanto::win32::userDir(kUserDirNames[folder - kFolderUserMusic])) +
                    app().GetAppName() + u"/";
        }
        SetUserFolder(folder, value);
    }

    // Worked out before the lock is taken, since GetFolder may create folders and open a message
    // box, and other threads should not wait for the lock meanwhile.
    const std::u16string log = GetFolder(kModuleEngine, kFolderModuleLog);
    const std::lock_guard lock(m_lock);
    m_logFileName = wstringToUtf8(log);
}
