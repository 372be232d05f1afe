#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace FolderSync::testing {

// A source of the scheme "dev" held in memory, listed in the order its entries were added, on
// one volume that can be pulled. Every other URI is answered by the standard provider.
class CFakeSourceProvider : public CSyncFileInformationProvider {
public:
    // Later than any file the tests write locally (microseconds since 1900).
    static constexpr std::int64_t kNow = 5'000'000'000'000'000;

    struct Entry {
        std::string uri;  // "dev:///..." as text
        bool folder = false;
        std::int64_t modified = 0;
        bool unreadable = false;  // its times raise an error
    };

    // Adds a file or (path ending in "/") a folder; the path is escaped URI text after
    // "dev://". The volume goes away when the file at pullAfter has been looked at.
    void add(const std::string& escapedPath, std::int64_t modified = kNow,
             bool unreadable = false) {
        Entry entry;
        entry.uri = "dev://" + escapedPath;
        entry.folder = escapedPath.ends_with('/');
        entry.modified = modified;
        entry.unreadable = unreadable;
        m_entries.push_back(entry);
    }
    void pullAfterReading(const std::string& escapedPath) { m_pullAfter = "dev://" + escapedPath; }
    // The volume is still counted after it went, as a device is for a moment after it was
    // pulled, while its objects are gone.
    void countVolumeAfterPull() { m_volumeLags = true; }
    // The volume goes away while the folder is listed: its listing ends at once, as a device's
    // listing that breaks off does.
    void pullWhileListing(const std::string& escapedPath) {
        m_pullWhileListing = "dev://" + escapedPath;
    }

    bool exists(vanto::IURI* uri) override {
        if (!isOwn(uri)) {
            return CSyncFileInformationProvider::exists(uri);
        }
        return !m_pulled && find(uri->toString().toStdString()) != nullptr;
    }
    vanto::P<vanto::IFileObject> createFileObject(vanto::IURI* uri, bool throwOnError) override {
        if (!isOwn(uri)) {
            return CSyncFileInformationProvider::createFileObject(uri, throwOnError);
        }
        const Entry* entry = m_pulled ? nullptr : find(uri->toString().toStdString());
        if (!entry) {
            if (throwOnError) {
                throw vanto::CError(vanto::String("No such object."));
            }
            return nullptr;
        }
        return vanto::newObject<CEntryObject>(*this, *entry);
    }
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(vanto::IURI* folder) override {
        if (!isOwn(folder)) {
            return CSyncFileInformationProvider::createFolderContentsCursor(folder);
        }
        if (m_pulled) {
            throw vanto::CError(vanto::String("The device is gone."));
        }
        const std::string parent = folder->toString().toStdString();
        if (parent == m_pullWhileListing) {
            m_pulled = true;
            return vanto::newObject<CCursor>(*this, std::vector<Entry>());
        }
        std::vector<Entry> children;
        for (const Entry& entry : m_entries) {
            const std::string rest = entry.uri.substr(0, entry.uri.size() - (entry.folder ? 1 : 0));
            if (rest.size() > parent.size() && rest.starts_with(parent) &&
                rest.find('/', parent.size()) == std::string::npos) {
                children.push_back(entry);
            }
        }
        return vanto::newObject<CCursor>(*this, std::move(children));
    }
    vanto::String getVolumeId(vanto::IURI* uri) override {
        if (!isOwn(uri)) {
            return CSyncFileInformationProvider::getVolumeId(uri);
        }
        return m_pulled ? vanto::String(vanto::null) : vanto::String("dev-volume");
    }
    bool isVolumeId(const vanto::String& id) override {
        if (id == "dev-volume") {
            return !m_pulled || m_volumeLags;
        }
        return CSyncFileInformationProvider::isVolumeId(id);
    }

private:
    // One entry as a file object.
    class CEntryObject : public vanto::CObject, public virtual vanto::IFileObject {
    public:
        CEntryObject(CFakeSourceProvider& owner, Entry entry) : m_owner(owner), m_entry(entry) {}

        std::int32_t getType() override { return m_entry.folder ? 1 : 0; }
        bool isFile() override { return !m_entry.folder; }
        bool isFolder() override { return m_entry.folder; }
        bool mightContainFolders() override { return m_entry.folder; }
        bool mightContainNonVirtualItems() override { return m_entry.folder; }
        vanto::String getName() override { return getUri()->getName(); }
        std::int64_t getSize() override { return 4; }
        std::int64_t getAccessTimeMicros() override { return times(); }
        std::int64_t getModifiedTimeMicros() override { return times(); }
        std::int64_t getCreatedTimeMicros() override { return times(); }
        void setCreatedTimeMicros(std::int64_t /*time*/) override {}
        std::uint32_t getAttributes() override { return 0; }
        void setAttributes(std::uint32_t /*attributes*/) override {}
        vanto::P<vanto::IURI> getUri() override {
            return vanto::newObject<vanto::CURI>(vanto::String(m_entry.uri.c_str()));
        }
        vanto::P<vanto::IURI> getIconUri(bool /*open*/) override { return nullptr; }
        vanto::String getTypeName() override { return vanto::String(vanto::null); }

    protected:
        void setEntry(const Entry& entry) { m_entry = entry; }

    private:
        std::int64_t times() {
            if (m_entry.unreadable || m_owner.m_pulled) {
                throw vanto::CError(vanto::String("The object cannot be read."));
            }
            if (m_entry.uri == m_owner.m_pullAfter) {
                m_owner.m_pulled = true;
            }
            return m_entry.modified;
        }

        CFakeSourceProvider& m_owner;
        Entry m_entry;
    };

    class CCursor : public CEntryObject, public virtual vanto::IFileObjectCursor {
    public:
        CCursor(CFakeSourceProvider& owner, std::vector<Entry> children)
            : CEntryObject(owner, Entry()), m_children(std::move(children)) {}

        bool next() override {
            if (m_next >= m_children.size()) {
                return false;
            }
            setEntry(m_children[m_next++]);
            return true;
        }
        vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override {
            throw vanto::CMethodNotImplementedError(vanto::String("createSubFolderCursor"));
        }

    private:
        std::vector<Entry> m_children;
        std::size_t m_next = 0;
    };

    static bool isOwn(const vanto::IURI* uri) { return uri && uri->isScheme(vanto::String("dev")); }
    const Entry* find(const std::string& uri) const {
        for (const Entry& entry : m_entries) {
            if (entry.uri == uri) {
                return &entry;
            }
        }
        return nullptr;
    }

    std::vector<Entry> m_entries;
    std::string m_pullAfter;
    std::string m_pullWhileListing;
    bool m_volumeLags = false;
    bool m_pulled = false;
};

}  // namespace FolderSync::testing
