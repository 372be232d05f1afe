/*
 * Finds the application that opens a MIME type, from the desktop's ini-style files. The
 * constructor fills m_handlers, which maps each type to desktop ids in order of preference;
 * findDefault walks that order and takes the first id that readEntry accepts. shared builds one
 * instance from the environment on first use, so later changes to the lists are not seen, while
 * the entry files themselves are read again at each lookup.
 */
#include "vanto/win32/DesktopApplications.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

// Unset and empty variables give the same result, so the defaults in shared apply to both.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Empty parts are dropped: "a;;b;" gives "a" and "b".
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // min turns npos into the end of the text, so the last part is taken too; begin then
        // passes the size and the loop ends.
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin) {
            parts.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return parts;
}

// Reads the "key=value" lines of one group of an ini-style file.
template <class Handle>
void readGroup(const std::string& file, const std::string& group, Handle handle) {
    // A file that cannot be opened yields no lines, so a missing list simply adds nothing.
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            // Each header switches the group on or off. Keys of a later group, such as a second
            // Name, therefore do not reach the handler.
            inGroup = line == "[" + group + "]";
            continue;
        }
        // The line is cut at its first equals sign, so a value may contain more of them.
        const auto equals = line.find('=');
        if (inGroup && equals != std::string::npos) {
            handle(line.substr(0, equals), line.substr(equals + 1));
        }
    }
}

// A name with a slash is returned as it stands, without a check. Others are looked for in the
// folders of PATH in order, and an empty text means none was found.
std::string searchPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) {
        return program;
    }
    for (const std::string& folder : splitList(environment("PATH"), ':')) {
        const std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

// Only the program is taken, arguments are left out: viewer --new %u gives viewer, and "/opt/My
// App/run" %f gives /opt/My App/run. A quote that is not closed runs to the end of the line.
std::string programOfExecLine(const std::string& exec) {
    std::size_t begin = exec.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    if (exec[begin] == '"') {
        const auto end = exec.find('"', begin + 1);
        return exec.substr(begin + 1,
                           end == std::string::npos ? std::string::npos : end - begin - 1);
    }
    const auto end = exec.find(' ', begin);
    return exec.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

CDesktopApplications::CDesktopApplications(std::vector<std::string> folders,
                                           std::vector<std::string> defaultLists)
    : m_folders(std::move(folders)) {
    // The first mention of an id fixes its rank; a later one neither moves nor repeats it. After
    // "a;b" and then "b;c" a type has a, b, c.
    const auto add = [this](const std::string& type, const std::string& ids) {
        auto& handlers = m_handlers[type];
        for (const std::string& id : splitList(ids, ';')) {
            if (std::find(handlers.begin(), handlers.end(), id) == handlers.end()) {
                handlers.push_back(id);
            }
        }
    };
    // The order of these three passes is the order of preference: chosen defaults first, then the
    // caches, then what the entries say of themselves. Swapping them would let any application
    // that names a type come before the chosen one.
    for (const std::string& list : defaultLists) {
        readGroup(list, "Default Applications", add);
    }
    for (const std::string& folder : m_folders) {
        readGroup(folder + "/mimeinfo.cache", "MIME Cache", add);
    }
    std::error_code error;
    for (const std::string& folder : m_folders) {
        // The error_code forms do not throw: a folder that is missing or cannot be read is passed
        // over. Subfolders are not entered.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop") {
                continue;
            }
            // The file name with its extension is the id, the form in which readEntry looks for
            // it.
            const std::string id = it->path().filename().string();
            readGroup(it->path().string(), "Desktop Entry",
                      [&](const std::string& key, const std::string& value) {
                          if (key == "MimeType") {
                              for (const std::string& type : splitList(value, ';')) {
                                  add(type, id);
                              }
                          }
                      });
        }
    }
}

const CDesktopApplications& CDesktopApplications::shared() {
    // Built once, even when several threads call first at the same time.
    static const CDesktopApplications applications = [] {
        std::vector<std::string> folders;
        std::vector<std::string> lists;
        // Without HOME and the matching XDG variable, the user's own folder is left out and only
        // the system folders are used.
        const std::string home = environment("HOME");
        std::string configHome = environment("XDG_CONFIG_HOME");
        if (configHome.empty() && !home.empty()) {
            configHome = home + "/.config";
        }
        if (!configHome.empty()) {
            // The user's list comes first because the constructor ranks ids by the order of the
            // lists.
            lists.push_back(configHome + "/mimeapps.list");
        }
        std::string configDirs = environment("XDG_CONFIG_DIRS");
        for (const std::string& folder :
             splitList(configDirs.empty() ? "/etc/xdg" : configDirs, ':')) {
            lists.push_back(folder + "/mimeapps.list");
        }
        std::string dataHome = environment("XDG_DATA_HOME");
        if (dataHome.empty() && !home.empty()) {
            dataHome = home + "/.local/share";
        }
        if (!dataHome.empty()) {
            folders.push_back(dataHome + "/applications");
        }
        const std::string dataDirs = environment("XDG_DATA_DIRS");
        for (const std::string& folder :
             splitList(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs, ':')) {
            folders.push_back(folder + "/applications");
        }
        // The lists beside the entries come last, so they only add to what the configuration
        // folders chose.
        for (const std::string& folder : folders) {
            lists.push_back(folder + "/mimeapps.list");
        }
        return CDesktopApplications(folders, lists);
    }();
    return applications;
}

bool CDesktopApplications::readEntry(const std::string& id, DesktopApplication& application) const {
    // Ids come from the list files and are joined to a folder path; one with a slash could lead
    // out of that folder.
    if (id.find('/') != std::string::npos) {
        return false;
    }
    // The first folder that has the file decides. If its entry is refused below, later folders are
    // not tried, so a file in the user's folder masks the system's file of the same id.
    for (const std::string& folder : m_folders) {
        const std::string file = folder + "/" + id;
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            continue;
        }
        DesktopApplication entry;
        bool hidden = false;
        readGroup(file, "Desktop Entry", [&](const std::string& key, const std::string& value) {
            if (key == "Name") {
                entry.name = value;
            } else if (key == "Exec") {
                // Empty when PATH has no such program; that alone does not make the entry fail.
                entry.executable = searchPath(programOfExecLine(value));
            } else if ((key == "Hidden" || key == "NoDisplay") && value == "true") {
                hidden = key == "Hidden";
            }
        });
        if (hidden || entry.name.empty()) {
            return false;
        }
        // Written only on success, so a refused id leaves the caller's object as it was.
        application = entry;
        return true;
    }
    return false;
}

bool CDesktopApplications::findDefault(const std::string& mimeType,
                                       DesktopApplication& application) const {
    const auto found = m_handlers.find(mimeType);
    if (found == m_handlers.end()) {
        return false;
    }
    // An id whose file is gone or refused is passed over, so an outdated default gives way to the
    // next handler of the type.
    for (const std::string& id : found->second) {
        if (readEntry(id, application)) {
            return true;
        }
    }
    return false;
}

}  // namespace vanto::win32
