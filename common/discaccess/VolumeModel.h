#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace common::anvil::wx {

class CFolder;

// An item of a data volume: a file or a folder with its name on the disc, the file its data
// comes from and a weak link to the folder that holds it. Held in counted references; a folder
// holds its items, never the other way round. Not thread-safe: one thread builds and reads a
// tree. copyFrom raises vanto::CCastError when the other item is of the other kind.
class CVolumeItem : public vanto::CObject {
public:
    CVolumeItem() = default;
    CVolumeItem(const wxString& name, const wxFileName& fileName);

    wxString getName() const { return m_name; }
    wxFileName getFileName() const { return m_fileName; }
    // The folder that holds the item (a reference added), or empty for a root or a removed item.
    vanto::P<CFolder> getParent() const;

    virtual bool isFolder() const = 0;
    // Takes the other item's name and source file name; the kinds add their own contents.
    virtual void copyFrom(const CVolumeItem& other);

    // The item's place inside its volume: the names of the folders below the root (and, for a
    // folder, its own name) as directories, and for a file its whole name as the name part.
    wxFileName getDiscPath() const;
    // The place as the engine takes it: directories joined by "/", then "/" and the file name
    // for a file. A file in the root reads "/name"; a folder never ends in "/".
    wxString getDiscPathText() const;

private:
    friend class CFolder;

    // The directory names of getDiscPath from the top down, as they are.
    std::vector<wxString> discDirectories() const;

    wxString m_name;
    wxFileName m_fileName;
    // Set and cleared by the folder that holds the item; never counted.
    CFolder* m_parent = nullptr;
};

// A folder of a data volume: an ordered list of counted items.
class CFolder : public CVolumeItem {
public:
    CFolder() = default;
    CFolder(const wxString& name, const wxFileName& fileName);
    ~CFolder() override;

    bool isFolder() const override { return true; }
    // Copies the other folder's name, source and, deeply, its items (appended to this folder's
    // own). The other item must be a folder; this folder is left unchanged when it is not.
    void copyFrom(const CVolumeItem& other) override;

    virtual void clear();
    virtual void removeAllItems();
    // Appends the item and makes this folder its parent.
    virtual void addItem(const vanto::P<CVolumeItem>& item);
    // Removes the item found by identity and clears its parent; nothing when it is not here.
    virtual void removeItem(const CVolumeItem* item);

    std::int32_t getItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The item at index (a reference added), or empty outside 0 .. count - 1.
    vanto::P<CVolumeItem> getItem(std::int32_t index) const;

private:
    std::vector<vanto::P<CVolumeItem>> m_items;
};

// A file of a data volume with its size in bytes.
class CFile : public CVolumeItem {
public:
    CFile() = default;
    CFile(const wxString& name, const wxFileName& fileName, std::uint64_t size);

    bool isFolder() const override { return false; }
    // The other item must be a file; its name and source are taken before that is checked.
    void copyFrom(const CVolumeItem& other) override;

    std::uint64_t getSize() const { return m_size; }

private:
    std::uint64_t m_size = 0;
};

// Base of the volumes a project hands to the disc-access engine.
class CVolume : public vanto::CObject {
public:
    virtual void clear() {}
};

// The contents of a data disc: a root folder (no name, no source), the disc title, a VIDEO_TS
// folder to be laid out as DVD-Video and the UDF version handed to the engine as is. The same
// threading rules as the items.
class CDataVolume : public CVolume {
public:
    CDataVolume();

    // Empties the root folder; title, VIDEO_TS folder and UDF version stay.
    void clear() override;

    vanto::P<CFolder> getRoot() const { return m_root; }
    wxString getTitle() const { return m_title; }
    void setTitle(const wxString& title) { m_title = title; }
    // Not valid (the default) when the volume has no DVD-Video part.
    wxFileName getVideoTsFolder() const { return m_videoTsFolder; }
    void setVideoTsFolder(const wxFileName& folder) { m_videoTsFolder = folder; }
    // 0 leaves the engine's default.
    std::int32_t getUdfVersion() const { return m_udfVersion; }
    void setUdfVersion(std::int32_t version) { m_udfVersion = version; }

private:
    vanto::P<CFolder> m_root;
    wxString m_title;
    wxFileName m_videoTsFolder;
    std::int32_t m_udfVersion = 0;
};

}  // namespace common::anvil::wx
