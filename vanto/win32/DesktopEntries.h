#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::win32 {

// The desktop entries (".desktop" files) of the user that the suite writes for itself: its own
// entry with its quick tasks as actions, and the entries of its AutoPlay handlers. They live in
// the "applications" folder of $XDG_DATA_HOME, where the desktop finds them.

// A value of type string or localestring as a desktop entry stores it: "\" as "\\", line feed,
// tab and carriage return as "\n", "\t" and "\r", a leading space as "\s".
std::string desktopEntryString(std::string_view value);

// One word of an Exec value, before the string escaping above: a word that is empty or holds
// a reserved character (blank, tab, line feed, quotes, "\", ">", "<", "~", "|", "&", ";", "$",
// "*", "?", "#", "(", ")", "`") stands in double quotes, in which '"', "`", "$" and "\" carry a
// backslash; every "%" is doubled, so that no word can become a field code.
std::string desktopExecWord(std::string_view word);

// The Exec value of a program path and its arguments, each word quoted as desktopExecWord
// does and then escaped as a string value (ready to stand after "Exec=").
std::string desktopExecLine(const std::vector<std::string>& words);

// Whether the text can name a desktop file of the user: letters, digits, ".", "_" and "-",
// neither empty nor beginning with "." or "-", at most 200 bytes. Such a name cannot leave the
// "applications" folder.
bool isDesktopFileId(std::string_view id);

// $XDG_DATA_HOME/applications (see dataHome).
std::string userApplicationsFolder();

// Writes the text as the desktop file "<id>.desktop" of the user: into a hidden sibling that is
// synced and then renamed over the file, so that the desktop sees the old entry or the new one
// and never a part of one; the folder is created (0700) when missing. The file is readable by
// all (0644), as desktop entries are. False, with nothing left behind and the old file as it
// was, when the id is no desktop file id or the file cannot be written.
bool writeUserDesktopEntry(const std::string& id, const std::string& text);

// The text of the user's desktop file "<id>.desktop" when it is a regular file of the user
// that nobody else may write; none otherwise (also for an id that is no desktop file id).
std::optional<std::string> readUserDesktopEntry(const std::string& id);

// The user's autostart entries: desktop files in $XDG_CONFIG_HOME/autostart (see configHome),
// which the desktop runs when the user logs in. Written, read and checked as the entries of
// the "applications" folder above.
std::string userAutostartFolder();
bool writeUserAutostartEntry(const std::string& id, const std::string& text);
std::optional<std::string> readUserAutostartEntry(const std::string& id);
// Removes the autostart file "<id>.desktop" (a link as a link); true when no such file is left.
bool removeUserAutostartEntry(const std::string& id);

}  // namespace vanto::win32
