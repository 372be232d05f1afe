#include "TreeCursor.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

namespace zubarc::harness {

TreeCursor::TreeCursor(const std::string& root) {
    walk(root, "");
}

void TreeCursor::walk(const std::string& path, const std::string& name) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        throw std::runtime_error("cannot list " + path);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..") {
            names.push_back(child);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& child : names) {
        const std::string childPath = path + "/" + child;
        const std::string childName = name.empty() ? child : name + "/" + child;
        struct stat info {};
        if (lstat(childPath.c_str(), &info) != 0) {
            throw std::runtime_error("cannot examine " + childPath);
        }
        const bool folder = S_ISDIR(info.st_mode);
        m_entries.push_back({childPath, childName, folder});
        if (folder) {
            walk(childPath, childName);
        }
    }
}

void TreeCursor::load() {
    const Entry& entry = m_entries[static_cast<std::size_t>(m_index)];
    if (entry.folder) {
        m_item = std::make_unique<CWin32FolderArchiveItem>(entry.path, entry.name);
    } else {
        m_item = std::make_unique<CWin32FileArchiveItem>(entry.path, entry.name);
    }
}

void TreeCursor::restorePosition(Position position) {
    if (position == nullptr) {
        rewind();
        return;
    }
    m_index = *static_cast<std::int64_t*>(position);
    if (m_index >= 0 && m_index < static_cast<std::int64_t>(m_entries.size())) {
        load();
    } else {
        m_item.reset();
    }
}

void TreeCursor::rewind() {
    m_index = -1;
    m_item.reset();
}

bool TreeCursor::moveNext() {
    if (m_index + 1 >= static_cast<std::int64_t>(m_entries.size())) {
        m_index = static_cast<std::int64_t>(m_entries.size());
        m_item.reset();
        return false;
    }
    ++m_index;
    load();
    return true;
}

}  // namespace zubarc::harness
