/*
 * Walks the children of one shell folder, with Computer and Network moved to the front. The
 * constructor turns the URI into an item ID list, binds the folder and reads its children at once.
 * The first call of next has collect sort them into m_children; from then on m_position moves
 * forward and the inherited setItem makes a child the current item, whose URI
 * createSubFolderCursor opens.
 */
#include "vanto/win32/ShellFolderCursor.h"

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"

namespace vanto::win32 {

CShellFolderCursor::CShellFolderCursor(const IURI& uri) {
    m_specialFolderUris.push_back(specialFolderUri(kCsidlDrives));
    m_specialFolderUris.push_back(specialFolderUri(kCsidlNetwork));
    P<CItemIDList> list;
    if (isFileScheme(uri)) {
        list = itemIDListFromPath(globalObject<IPathes>()->uriToPath(uri, false));
    } else if (uri.isScheme(String("shellid"))) {
        list = itemIDListFromShellIdUri(uri);
    } else {
        throw CURITypeNotSupportedError(&uri);
    }
    m_shellFolder = newObject<CShellFolder>(list.get());
    // A read failure is remembered in m_enumerated rather than thrown, so next returns false from
    // the start. Binding stays outside the try, so its errors reach the caller.
    try {
        m_enumeration = m_shellFolder->enumObjects();
        m_enumerated = true;
    } catch (const CException&) {
        m_enumerated = false;
    }
}

void CShellFolderCursor::collect() {
    std::vector<P<CItemIDList>> special(m_specialFolderUris.size());
    for (const P<CItemIDList>& child : m_enumeration) {
        // The special URIs were built in folder form, so the child's URI must be too, or the texts
        // would never match.
        const String text = shellIdUriFromItemIDList(*child, true)->toString();
        bool matched = false;
        for (std::size_t i = 0; i < m_specialFolderUris.size(); ++i) {
            if (m_specialFolderUris[i] && m_specialFolderUris[i]->toString() == text) {
                special[i] = child;
                matched = true;
            }
        }
        if (!matched) {
            m_children.push_back(child);
        }
    }
    m_enumeration.clear();
    m_collected = true;
    // Inserting at the front reverses the order, so the slots are walked backwards: Network goes
    // in first, then Computer lands before it. A null slot means that the folder has no such
    // child.
    for (auto it = special.rbegin(); it != special.rend(); ++it) {
        if (*it) {
            m_children.insert(m_children.begin(), *it);
        }
    }
}

bool CShellFolderCursor::next() {
    if (!m_enumerated) {
        return false;
    }
    if (!m_collected) {
        collect();
    }
    while (m_position < static_cast<std::int32_t>(m_children.size())) {
        const P<CItemIDList> child = m_children[static_cast<std::size_t>(m_position)];
        // Advancing before setItem keeps a child that throws from being tried again forever.
        ++m_position;
        try {
            if (setItem(m_shellFolder.get(), *child)) {
                return true;
            }
        } catch (...) {
            // A child that cannot be described is left out of the walk.
        }
    }
    return false;
}

P<IFileObjectCursor> CShellFolderCursor::createSubFolderCursor() {
    const P<IURI> uri = getUri();
    if (!uri) {
        throw CError(String("The cursor has no current item."));
    }
    return newObject<CShellFolderCursor>(*uri);
}

}  // namespace vanto::win32
