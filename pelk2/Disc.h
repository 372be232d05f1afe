#pragma once
// Discs as the C interface hands them out: the medium in a drive, read when it was opened, and
// the virtual disc of a data project; and the cursor over a folder listing of either.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelk2/DataTree.h"
#include "pelk2/DiscVolume.h"
#include "pelk2/EngineHost.h"
#include "pelk2/Handle.h"
#include "vorx/Drive.h"

namespace pelk2 {

// What every disc answers. Failures set the thread's last error.
class CDisc : public PELK_Object {
public:
    // PELK_ComponentType values, data first.
    virtual std::vector<int> components() = 0;
    // PELK_MediumType, 0 for another medium or none known.
    virtual int mediumType() = 0;
    virtual bool isEmpty() = 0;
    virtual int64_t capacityBytes() = 0;
    virtual double usedFraction() = 0;
    virtual int maxTitleLength() = 0;
    virtual std::u16string title() = 0;
    // The entries of the folder at path ("" the top level); false (error set) when there is
    // no data or no such folder.
    virtual bool list(const std::u16string& path, std::vector<ListedEntry>& entries) = 0;
    // What lists this disc's folders for the cursors made from it, which may outlive it.
    virtual FolderLister lister() = 0;
    // An image file or a project's disc rather than a medium in a drive.
    virtual bool isVirtual() = 0;
    virtual int trackCount() = 0;
    // Bytes that files may still take on the disc; -1 (error set) when unknown.
    virtual int64_t freeBytesForFiles() = 0;
};

// The medium type of an engine disc type (0-19), 0 for the types without one.
int mediumTypeOf(int32_t discType);

// A medium in a drive, as read when it was opened (a later change of medium is not seen).
class CRealDisc final : public CDisc {
public:
    CRealDisc(std::shared_ptr<CEngineHost> host, vorx::Ref<vorx::IDrive> drive,
              vorx::Ref<vorx::IDisc> disc);

    std::vector<int> components() override { return m_components; }
    int mediumType() override { return mediumTypeOf(m_discType); }
    bool isEmpty() override { return m_empty; }
    int64_t capacityBytes() override { return m_capacityBytes; }
    double usedFraction() override { return m_usedFraction; }
    int maxTitleLength() override;
    std::u16string title() override { return m_title; }
    bool list(const std::u16string& path, std::vector<ListedEntry>& entries) override;
    FolderLister lister() override;
    bool isVirtual() override { return false; }
    int trackCount() override { return m_trackCount; }
    int64_t freeBytesForFiles() override;

    vorx::IDrive* drive() const { return m_drive.get(); }
    vorx::IDisc* disc() const { return m_disc.get(); }
    int32_t discType() const { return m_discType; }
    const std::shared_ptr<CEngineHost>& host() const { return m_host; }

private:
    const std::shared_ptr<CEngineHost> m_host;
    const vorx::Ref<vorx::IDrive> m_drive;
    const vorx::Ref<vorx::IDisc> m_disc;
    int32_t m_discType = -1;
    int m_trackCount = 0;
    bool m_empty = false;
    int64_t m_capacityBytes = 0;
    double m_usedFraction = 0;
    std::vector<int> m_components;
    std::u16string m_title;
    DiscVolume m_volume;
};

// What a data project's virtual disc knows of the disc the project is written to.
struct DestinationFacts {
    int32_t discType = -1;
    int64_t capacityBytes = 0;
};

// The virtual disc of a data project: its data tree, changed through the disc.
class CVirtualDisc final : public CDisc {
public:
    CVirtualDisc(std::shared_ptr<CDataTree> tree, DestinationFacts destination)
        : m_tree(std::move(tree)), m_destination(destination) {}

    std::vector<int> components() override { return {PELK_COMPONENT_DATA}; }
    int mediumType() override { return mediumTypeOf(m_destination.discType); }
    bool isEmpty() override { return m_tree->isEmpty(); }
    int64_t capacityBytes() override { return m_destination.capacityBytes; }
    double usedFraction() override;
    int maxTitleLength() override { return m_tree->maxTitleLength(); }
    std::u16string title() override { return m_tree->title(); }
    bool list(const std::u16string& path, std::vector<ListedEntry>& entries) override;
    FolderLister lister() override;
    bool isVirtual() override { return true; }
    // The one data track the project writes.
    int trackCount() override { return 1; }
    int64_t freeBytesForFiles() override;
    CDataTree& tree() const { return *m_tree; }

private:
    const std::shared_ptr<CDataTree> m_tree;
    const DestinationFacts m_destination;
};

// The form of a folder path the cursors keep: no leading "/", a trailing "/" unless it is the
// root, which is "".
std::u16string cursorFolderOf(const std::u16string& path);

// A cursor over a folder listing taken when the cursor was made: before the first entry, where
// it stands on the folder itself.
class CDataCursor final : public PELK_Object {
public:
    // folder in the form of cursorFolderOf.
    CDataCursor(std::vector<ListedEntry> entries, std::u16string folder, FolderLister lister)
        : m_entries(std::move(entries)), m_folder(std::move(folder)), m_lister(std::move(lister)) {}
    // Moves to the next entry; false past the last.
    bool next();
    // The current entry, null before the first and past the last (error 13).
    const ListedEntry* current();
    // The disc path of what the cursor stands on: the folder before the first entry ("" the
    // root), an entry's folder path ending in "/".
    std::u16string discPath() const;
    // A cursor over the current entry's contents; null (error set) when it is no folder.
    std::unique_ptr<CDataCursor> subCursor();

private:
    const std::vector<ListedEntry> m_entries;
    const std::u16string m_folder;
    const FolderLister m_lister;
    size_t m_next = 0;  // one past the current entry
};

}  // namespace pelk2
