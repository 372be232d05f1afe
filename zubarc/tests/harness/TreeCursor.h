#pragma once
// TreeCursor: the items of a folder tree in a fixed order (names sorted bytewise, a folder
// before its contents), for the archive writer. Symbolic links are items of their own and
// never followed. Positions are small heap records. Single-threaded.

#include "zubarc/ArchivingStream.h"
#include "zubarc/FileItems.h"

#include <memory>
#include <string>
#include <vector>

namespace zubarc::harness {

class TreeCursor : public IArchiveItemCursor {
public:
    // Lists the tree below root; root itself is not an item.
    explicit TreeCursor(const std::string& root);

    bool supportsSavedPositions() override { return true; }
    bool getMaxRecordInfo(std::int64_t&, std::int64_t&, std::int64_t&) override { return false; }
    Position savePosition() override { return new std::int64_t(m_index); }
    void restorePosition(Position position) override;
    void releasePosition(Position position) override {
        delete static_cast<std::int64_t*>(position);
    }
    void rewind() override;
    bool moveNext() override;

    std::int32_t getKind() const override { return m_item->getKind(); }
    const char* getName() const override { return m_item->getName(); }
    std::uint64_t getSize() const override { return m_item->getSize(); }
    std::uint64_t getCreationTime() const override { return m_item->getCreationTime(); }
    std::uint64_t getLastWriteTime() const override { return m_item->getLastWriteTime(); }
    std::uint64_t getLastAccessTime() const override { return m_item->getLastAccessTime(); }
    const CExtraDataList& getExtraData() const override { return m_item->getExtraData(); }
    IStream* createStream() override { return m_item->createStream(); }
    std::size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string path;
        std::string name;
        bool folder;
    };
    void walk(const std::string& path, const std::string& name);
    void load();

    std::vector<Entry> m_entries;
    std::int64_t m_index = -1;
    std::unique_ptr<CArchiveItemBase> m_item;
};

}  // namespace zubarc::harness
