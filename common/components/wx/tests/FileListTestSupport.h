#pragma once

#include <stdlib.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/win32/FileSystem.h"

namespace common::components::wx::testing {

// A folder of its own under the temporary folder, removed with everything in it.
class CTempFolder {
public:
    CTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-filelist-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~CTempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

// The "file" URI of a local path; a folder's ends with "/".
inline vanto::P<vanto::IURI> fileUri(const std::filesystem::path& path, bool folder) {
    std::string text = path.string();
    if (folder && (text.empty() || text.back() != '/')) {
        text += '/';
    }
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(text));
}

// One entry of a scripted folder.
struct SScriptedEntry {
    std::string name;
    bool folder = false;
    bool virtualOnly = false;
    std::int64_t size = 0;
    std::int64_t modified = 0;
};

// A cursor over scripted entries, with file URIs below a made-up folder and no icons or type
// names. Before each entry it runs the gate (which may block or throw).
class CScriptedCursor : public vanto::CObject, public vanto::IFileObjectCursor {
public:
    CScriptedCursor(std::vector<SScriptedEntry> entries, std::function<void(std::size_t)> gate)
        : m_entries(std::move(entries)), m_gate(std::move(gate)) {}

    bool next() override {
        ++m_index;
        if (m_index >= m_entries.size()) {
            return false;
        }
        if (m_gate) {
            m_gate(m_index);
        }
        return true;
    }
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override { return nullptr; }
    std::int32_t getType() override { return entry().folder ? 1 : 0; }
    bool isFile() override { return !entry().folder; }
    bool isFolder() override { return entry().folder; }
    bool mightContainFolders() override { return entry().folder; }
    bool mightContainNonVirtualItems() override { return entry().folder && !entry().virtualOnly; }
    vanto::String getName() override { return vanto::String::fromUTF8Bytes(entry().name); }
    std::int64_t getSize() override { return entry().size; }
    std::int64_t getAccessTimeMicros() override { return entry().modified; }
    std::int64_t getModifiedTimeMicros() override { return entry().modified; }
    std::int64_t getCreatedTimeMicros() override { return entry().modified; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override {
        vanto::P<vanto::IURI> uri;
        return vanto::newURIFromString(
            uri, vanto::String::fromUTF8Bytes("scripted:/folder/" + entry().name +
                                              (entry().folder ? "/" : "")));
    }
    vanto::P<vanto::IURI> getIconUri(bool) override { return nullptr; }
    vanto::String getTypeName() override { return vanto::String(vanto::null); }

private:
    const SScriptedEntry& entry() const { return m_entries.at(m_index); }

    std::vector<SScriptedEntry> m_entries;
    std::function<void(std::size_t)> m_gate;
    std::size_t m_index = static_cast<std::size_t>(-1);
};

// The local file system whose listing of any folder is a script: its entries, a gate run
// before each of them, or an error thrown when the cursor is asked for.
class CScriptedFileSystem : public vanto::win32::CFileSystem {
public:
    std::vector<SScriptedEntry> entries;
    std::function<void(std::size_t)> gate;
    std::function<void()> failure;

    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder, const vanto::String& filter) override {
        if (failure) {
            failure();
        }
        return vanto::newObject<CScriptedCursor>(entries, gate);
    }
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder) override {
        return createFolderContentsCursor(folder, vanto::String(vanto::null));
    }
    bool isUriSupported(const vanto::IURI&) override { return true; }
    bool isVirtualUri(const vanto::IURI&) override { return false; }
};

// A gate that holds the walk before one entry until it is opened.
class CGate {
public:
    void waitAt(std::size_t index, std::size_t stopAt) {
        if (index != stopAt) {
            return;
        }
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilReached() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_reached; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_open = false;
};

}  // namespace common::components::wx::testing
