#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellFileObject.h"
#include "vanto/win32/ShellFolder.h"

namespace vanto::win32 {

// A walk over the children of a shell folder; the file-object view describes the current
// child. The children are collected on the first next: on the desktop Computer and Network
// come first, then the other children in the folder's order. A child that cannot be described
// is skipped.
class CShellFolderCursor : public CShellFileObject, public IFileObjectCursor {
public:
    // Over the folder of a "file" or "shellid" URI. CURITypeNotSupportedError for another
    // scheme; the errors of parsing and binding propagate; a folder that cannot be read gives
    // an empty walk.
    explicit CShellFolderCursor(const IURI& uri);

    bool next() override;
    // A cursor over the current child's URI.
    P<IFileObjectCursor> createSubFolderCursor() override;

private:
    void collect();

    P<CShellFolder> m_shellFolder;
    bool m_enumerated = false;
    std::vector<P<CItemIDList>> m_enumeration;
    std::int32_t m_position = 0;
    bool m_collected = false;
    std::vector<P<CItemIDList>> m_children;
    std::vector<P<IURI>> m_specialFolderUris;
};

}  // namespace vanto::win32
