#pragma once
// Restore trees for the tests of the archive views: items named as a backup of this machine
// names them ("file:///abs/path"), with kinds, sizes and creation times of the test's choice.

#include <cstdint>
#include <memory>
#include <string>

#include "kelvad/backup/ArchiveItemTree.h"

namespace archiveviewtest {

// One item of an archive index.
class CIndexEntry : public zubarc::CArchiveItemInfo {
public:
    CIndexEntry(std::int32_t kind, std::string name, std::uint64_t size, std::uint64_t created) {
        m_kind = kind;
        m_name = std::move(name);
        m_size = size;
        m_creationTime = created;
    }
};

// Nanoseconds since 1900-01-01 of 2024-05-06 07:08:09 UTC.
inline constexpr std::uint64_t kMay2024 = 3923968089ULL * 1000000000ULL;

// The root of a tree read from an index, in index order.
class CTestTree {
public:
    CTestTree() : root(std::make_unique<CArchiveItem>()) {}

    CArchiveItem& File(const std::string& path, std::uint64_t size,
                       std::uint64_t created = kMay2024) {
        return Add(zubarc::kItemFile, path, size, created);
    }
    CArchiveItem& Folder(const std::string& path, std::uint64_t created = kMay2024) {
        return Add(zubarc::kItemFolder, path, 0, created);
    }
    CArchiveItem& Add(std::int32_t kind, const std::string& path, std::uint64_t size,
                      std::uint64_t created) {
        const CIndexEntry entry(kind, "file://" + path, size, created);
        SArchiveLocation location;
        location.part = 0;
        location.block = next;
        location.offset = 0;
        ++next;
        return *CArchiveItem::InsertArchiveItem(*root, entry, location);
    }
    // The node at the path below the "/" node; null when there is none.
    CArchiveItem* At(const std::string& path) const {
        CArchiveItem* node = root->FindChild("/");
        std::size_t start = 1;
        while (node != nullptr && start < path.size()) {
            const std::size_t end = path.find('/', start);
            node = node->FindChild(path.substr(start, end - start));
            start = end == std::string::npos ? path.size() : end + 1;
        }
        return node;
    }

    std::unique_ptr<CArchiveItem> root;
    std::uint64_t next = 0;
};

}  // namespace archiveviewtest
