#pragma once

#include <map>
#include <string>
#include <vector>

namespace vanto::win32 {

// A program of the desktop as its ".desktop" file describes it.
struct DesktopApplication {
    // The Name of the entry.
    std::string name;
    // The program of the Exec line, as an absolute path when the search path has it.
    std::string executable;
};

// The programs that open MIME types, from the ".desktop" files in the "applications" folders
// of the XDG data folders: the user's and the system's "mimeapps.list" choose the default
// first; else "mimeinfo.cache" and the MimeType lines of the entries name one. Read once.
class CDesktopApplications {
public:
    // Over the given "applications" folders, the most important first, and the given
    // "mimeapps.list" files.
    CDesktopApplications(std::vector<std::string> folders, std::vector<std::string> defaultLists);

    static const CDesktopApplications& shared();

    // The program that opens the type; false when there is none.
    bool findDefault(const std::string& mimeType, DesktopApplication& application) const;

private:
    bool readEntry(const std::string& id, DesktopApplication& application) const;

    std::vector<std::string> m_folders;
    // Type -> desktop entry ids, the preferred first.
    std::map<std::string, std::vector<std::string>> m_handlers;
};

// Splits an Exec line into its program: the first word, quotes removed; empty when none.
std::string programOfExecLine(const std::string& exec);

}  // namespace vanto::win32
