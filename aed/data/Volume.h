#pragma once
// The autorun editor's view of a disc's file tree: the files and folders the user put on the
// disc (read from the engine's data project before a page shows them) and what a volume
// producer makes for the disc's root. Plain values; raise nothing but vanto::CCastError from
// folderOf.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

namespace aed::data {

class CVolumeFolder;

// One entry: its name on the disc and the file or folder it comes from.
class CVolumeItem {
public:
    virtual ~CVolumeItem() = default;
    virtual bool isFolder() const = 0;
    const wxString& getName() const { return m_name; }
    const wxString& getFilePath() const { return m_path; }

protected:
    CVolumeItem(const wxString& name, const wxString& path) : m_name(name), m_path(path) {}

private:
    wxString m_name;
    wxString m_path;
};

class CVolumeFile : public CVolumeItem {
public:
    CVolumeFile(const wxString& name, const wxString& path, std::int64_t size)
        : CVolumeItem(name, path), m_size(size) {}
    bool isFolder() const override { return false; }
    std::int64_t getSize() const { return m_size; }

private:
    std::int64_t m_size;
};

class CVolumeFolder : public CVolumeItem {
public:
    CVolumeFolder(const wxString& name, const wxString& folderPath)
        : CVolumeItem(name, folderPath) {}
    bool isFolder() const override { return true; }
    std::size_t getCount() const { return m_items.size(); }
    const CVolumeItem& getItem(std::size_t index) const { return *m_items.at(index); }
    void add(std::shared_ptr<CVolumeItem> item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }

private:
    std::vector<std::shared_ptr<CVolumeItem>> m_items;
};

// The disc's root folder as the project holds it.
class CVolume : public CVolumeFolder {
public:
    CVolume() : CVolumeFolder(wxString(), wxString()) {}
};

// The item as a folder; vanto::CCastError when it claims to be one and is none, or is a file.
const CVolumeFolder& folderOf(const CVolumeItem& item);

}  // namespace aed::data
