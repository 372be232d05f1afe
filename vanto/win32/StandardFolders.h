#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vanto::win32 {

// The folders of the user after the XDG base-directory and user-directory rules, as native
// paths without a final "/". They are read from the environment and the user's
// "user-dirs.dirs" at every call.

// $HOME, or the home folder of the user's account when HOME is not set.
std::string homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::string configHome();
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::string dataHome();
// $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state.
std::string stateHome();
// $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache.
std::string cacheHome();
// $TMPDIR when it is an absolute path: the temporary folder the user chose; none otherwise.
std::optional<std::string> chosenTempFolder();

// The user directory of a name such as "DOCUMENTS" or "MUSIC", when the user has one: the
// XDG_<NAME>_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path),
// else the environment variable of that name. A directory that is the home folder itself
// means the user turned it off and gives none.
std::optional<std::string> configuredUserDir(const std::string& name);
// The folder that xdg-user-dir answers: the configured one, else $HOME/Desktop for
// "DESKTOP" and $HOME for any other name.
std::string userDir(const std::string& name);

// The value of one XDG_<NAME>_DIR line of a user-dirs.dirs text, expanded with the home
// folder; none when the text has no such line or the value is neither "$HOME..." nor
// absolute.
std::optional<std::string> parseUserDirsLine(const std::string& text, const std::string& name,
                                             const std::string& home);

// Shell folder ids (CSIDL) with a folder here.
inline constexpr std::int32_t kFolderDesktop = 0;
inline constexpr std::int32_t kFolderStartup = 7;
inline constexpr std::int32_t kFolderPersonal = 5;
inline constexpr std::int32_t kFolderMusic = 13;
inline constexpr std::int32_t kFolderVideos = 14;
inline constexpr std::int32_t kFolderDesktopDirectory = 16;
inline constexpr std::int32_t kFolderComputer = 17;
inline constexpr std::int32_t kFolderNetwork = 18;
inline constexpr std::int32_t kFolderTemplates = 21;
inline constexpr std::int32_t kFolderAppData = 26;
inline constexpr std::int32_t kFolderLocalAppData = 28;
inline constexpr std::int32_t kFolderPictures = 39;
inline constexpr std::int32_t kFolderProfile = 40;
inline constexpr std::int32_t kFolderCommonMusic = 53;
inline constexpr std::int32_t kFolderCommonPictures = 54;
inline constexpr std::int32_t kFolderCommonVideos = 55;

// The existing folder of a shell folder id: the user directories for documents, music,
// videos, pictures, desktop (also for the desktop itself) and templates, the home folder for the
// profile, $XDG_CONFIG_HOME for the roaming and $XDG_DATA_HOME for the local application data, and
// $XDG_CONFIG_HOME/autostart for start-up. None for a folder that does not exist, for the
// folders shared by all users (there are none here), for the folders without a path
// (Computer, Network) and for every other id.
std::optional<std::string> specialFolderPath(std::int32_t csidl);

// The shell folder id of a kind of the system's getStandardFolder (documents for kinds
// without their own).
std::int32_t csidlOfStandardFolderKind(std::int32_t kind);

// Whether the path names the user's trash (homeTrash) or the trash of a mounted volume
// (".Trash-<uid>", ".Trash/<uid>"), or the "files" folder of one of them.
bool isTrashPath(const std::string& path, const std::string& homeTrash);

}  // namespace vanto::win32
