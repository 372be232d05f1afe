#include "kelvad/bdmv/BdmvFolder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace bdmv {

namespace {

namespace stdfs = std::filesystem;

std::string bdmvLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string joined(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The entry of folder named name of the kind (exact spelling first, else ignoring case); none
// when there is none.
std::optional<std::string> entryNamed(const stdfs::path& folder, const std::string& name,
                                      bool wantFolder) {
    std::error_code error;
    std::optional<std::string> folded;
    for (stdfs::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        const bool isFolder = it->is_directory(kindError);
        const bool isFile = it->is_regular_file(kindError);
        if (wantFolder ? !isFolder : !isFile) {
            continue;
        }
        const std::string found = it->path().filename().string();
        if (found == name) {
            return found;
        }
        if (!folded && bdmvLowered(found) == bdmvLowered(name)) {
            folded = found;
        }
    }
    return folded;
}

// The local path of a relative path, each name found as entryNamed finds it; none when one is
// missing.
std::optional<stdfs::path> localPathOf(const stdfs::path& folder, const std::string& relative,
                                       bool lastIsFolder) {
    stdfs::path at = folder;
    size_t start = 0;
    while (start <= relative.size() && !relative.empty()) {
        const size_t slash = relative.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string name = relative.substr(start, last ? std::string::npos : slash - start);
        const auto found = entryNamed(at, name, last ? lastIsFolder : true);
        if (!found) {
            return std::nullopt;
        }
        at /= *found;
        if (last) {
            break;
        }
        start = slash + 1;
    }
    return at;
}

class CFolderChecker {
public:
    CFolderChecker(const stdfs::path& folder, SFolderCheck& check)
        : m_folder(folder), m_check(check) {}

    // 0 present as expected, 1 missing, 2 present in another letter case.
    int checkItem(const std::string& parent, const std::string& name, bool folder,
                  const std::string* backupOf) {
        const std::string path = joined(parent, name);
        const auto parentPath = localPathOf(m_folder, parent, true);
        const auto found = parentPath ? entryNamed(*parentPath, name, folder) : std::nullopt;
        if (!found) {
            if (backupOf) {
                m_check.missingBackups.push_back({folder, path, *backupOf});
            } else {
                (folder ? m_check.missingFolders : m_check.missingFiles).push_back(path);
            }
            return 1;
        }
        // The parent's own spelling is its own item; here only the name counts.
        if (*found == name) {
            return 0;
        }
        (folder ? m_check.caseFolders : m_check.caseFiles).push_back(path);
        return 2;
    }

    int checkBackupMirror(const std::string& sourceParent, const std::string& sourceName,
                          const std::string& backupParent, const std::string& backupName) {
        const std::string source = joined(sourceParent, sourceName);
        const std::string backup = joined(backupParent, backupName);
        if (const int result = checkItem(backupParent, backupName, true, &source)) {
            return result;
        }
        int result = 0;
        const auto local = localPathOf(m_folder, source, true);
        if (!local) {
            return result;
        }
        std::vector<stdfs::path> children;
        std::error_code error;
        for (stdfs::directory_iterator it(*local, error), end; !error && it != end;
             it.increment(error)) {
            children.push_back(it->path());
        }
        std::sort(children.begin(), children.end());
        for (const stdfs::path& child : children) {
            const std::string name = child.filename().string();
            std::error_code kindError;
            if (stdfs::is_directory(child, kindError)) {
                if (bdmvLowered(joined(source, name)) != bdmvLowered(backup)) {
                    result |= checkBackupMirror(source, name, backup, name);
                }
            } else if (stdfs::is_regular_file(child, kindError)) {
                const std::string fileSource = joined(source, name);
                result |= checkItem(backup, name, false, &fileSource);
            }
        }
        return result;
    }

private:
    const stdfs::path m_folder;
    SFolderCheck& m_check;
};

struct SLayoutItem {
    const char* parent;
    const char* name;
    bool folder;
};

constexpr SLayoutItem kLayout[] = {
    {"BDMV", "META", true},
    {"BDMV", "JAR", true},
    {"BDMV", "CLIPINF", true},
    {"BDMV", "BDJO", true},
    {"BDMV", "AUXDATA", true},
    {"", "CERTIFICATE", true},
    {"BDMV", "MovieObject.bdmv", false},
    {"BDMV", "index.bdmv", false},
    {"BDMV", "STREAM", true},
    {"BDMV", "PLAYLIST", true},
    {"", "BDMV", true},
};
constexpr size_t kLayoutFolders = 9;
constexpr size_t kLayoutFiles = 2;

}  // namespace

bool SFolderCheck::hasProblems() const {
    return !missingFolders.empty() || !missingFiles.empty() || !caseFolders.empty() ||
           !caseFiles.empty() || !missingBackups.empty();
}

bool SFolderCheck::layoutAbsent() const {
    return missingFolders.size() == kLayoutFolders && missingFiles.size() == kLayoutFiles;
}

SFolderCheck checkFolder(const stdfs::path& folder) {
    SFolderCheck check;
    std::error_code error;
    check.folderExists = stdfs::is_directory(folder, error);
    if (!check.folderExists) {
        return check;
    }
    CFolderChecker checker(folder, check);
    for (const SLayoutItem& item : kLayout) {
        checker.checkItem(item.parent, item.name, item.folder, nullptr);
    }
    checker.checkBackupMirror("BDMV", "PLAYLIST", "BDMV/BACKUP", "PLAYLIST");
    const std::string index = "BDMV/index.bdmv";
    checker.checkItem("BDMV/BACKUP", "index.bdmv", false, &index);
    for (const char* mirrored : {"JAR", "CLIPINF", "BDJO"}) {
        checker.checkBackupMirror("BDMV", mirrored, "BDMV/BACKUP", mirrored);
    }
    const std::string movieObject = "BDMV/MovieObject.bdmv";
    checker.checkItem("BDMV/BACKUP", "MovieObject.bdmv", false, &movieObject);
    checker.checkBackupMirror("", "CERTIFICATE", "CERTIFICATE", "BACKUP");
    return check;
}

namespace {

class CLayoutBuilder {
public:
    CLayoutBuilder(const stdfs::path& folder, const SFolderCheck& check, bool fixCase,
                   std::vector<SDiscEntry>& entries)
        : m_folder(folder), m_entries(entries) {
        if (fixCase) {
            for (const std::string& path : check.caseFolders) {
                m_fixed[bdmvLowered(path)] = path;
            }
            for (const std::string& path : check.caseFiles) {
                m_fixed[bdmvLowered(path)] = path;
            }
        }
    }

    // Adds the local folder as discPath and everything below it.
    void addTree(const stdfs::path& local, const std::string& discPath) {
        add({discPath, true, {}});
        std::vector<stdfs::path> children;
        std::error_code error;
        for (stdfs::directory_iterator it(local, error), end; !error && it != end;
             it.increment(error)) {
            children.push_back(it->path());
        }
        std::sort(children.begin(), children.end());
        for (const stdfs::path& child : children) {
            const std::string path = spelled(joined(discPath, child.filename().string()));
            std::error_code kindError;
            if (stdfs::is_directory(child, kindError)) {
                addTree(child, path);
            } else if (stdfs::is_regular_file(child, kindError)) {
                add({path, false, child});
            }
        }
    }

    // The path in its recorded spelling when it is one of the case repairs.
    std::string spelled(const std::string& path) const {
        const auto it = m_fixed.find(bdmvLowered(path));
        return it == m_fixed.end() ? path : it->second;
    }

    // The entry of the path ignoring case, -1 when there is none.
    int indexOf(const std::string& path) const {
        const auto it = m_index.find(bdmvLowered(path));
        return it == m_index.end() ? -1 : it->second;
    }

    void add(SDiscEntry entry) {
        m_index[bdmvLowered(entry.path)] = static_cast<int>(m_entries.size());
        m_entries.push_back(std::move(entry));
    }

    // The folders of the path made where missing; false when a file stands in their place.
    bool ensureFolders(const std::string& path) {
        for (size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            if (!ensureFolder(path.substr(0, slash))) {
                return false;
            }
        }
        return true;
    }
    bool ensureFolder(const std::string& path) {
        const int at = indexOf(path);
        if (at >= 0) {
            return m_entries[static_cast<size_t>(at)].folder;
        }
        add({placed(path), true, {}});
        return true;
    }
    // The path with its folders spelled as the entries already placed spell them.
    std::string placed(const std::string& path) const {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) {
            const int at = indexOf(path);
            return at >= 0 ? m_entries[static_cast<size_t>(at)].path : path;
        }
        return placed(path.substr(0, slash)) + path.substr(slash);
    }
    const stdfs::path& folder() const { return m_folder; }

private:
    const stdfs::path m_folder;
    std::vector<SDiscEntry>& m_entries;
    std::map<std::string, std::string> m_fixed;
    std::map<std::string, int> m_index;
};

}  // namespace

bool discLayout(const stdfs::path& folder, const SFolderCheck& check, bool fixCase,
                bool createBackups, std::vector<SDiscEntry>& entries, std::string& error) {
    entries.clear();
    CLayoutBuilder builder(folder, check, fixCase, entries);
    for (const char* top : {"BDMV", "CERTIFICATE"}) {
        if (const auto local = localPathOf(folder, top, true)) {
            builder.addTree(*local, builder.spelled(local->filename().string()));
        }
    }
    if (!createBackups) {
        return true;
    }
    for (const SBackupItem& item : check.missingBackups) {
        const auto source = localPathOf(folder, item.source, item.folder);
        if (!source || !builder.ensureFolders(item.path)) {
            error = "The backup copy \"" + item.path + "\" cannot be made.";
            return false;
        }
        if (item.folder) {
            if (builder.indexOf(item.path) >= 0) {
                continue;
            }
            builder.addTree(*source, builder.placed(item.path));
        } else if (builder.indexOf(item.path) < 0) {
            builder.add({builder.placed(item.path), false, *source});
        }
    }
    return true;
}

}  // namespace bdmv
