#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

class CFolderEntryParts;

// The URIs of the entries of one folder: each equal in every part to the entry's name
// (escaped as a path, followed by "/" for a folder) resolved against the folder's URI. A
// listing of thousands of entries neither parses nor resolves once per entry, and each URI
// keeps only its name besides what all entries of the folder share: the parts of a path are
// made when asked for. Resolving or relativizing such a URI turns it into a plain one first.
//
// A folder URI whose resolved entries do not simply end in the escaped name (no path, an
// opaque URI, a query or fragment that resolving keeps) and a name that is not a single path
// segment (empty, ".", "..", or holding a "/") take the general way of resolving.
//
// Copies share the folder's parts; the URIs it makes belong to their callers and may go to
// other threads, as any URI. Raises nothing of its own (the general way raises what
// resolving raises).
class CFolderEntryURIs {
public:
    explicit CFolderEntryURIs(const IURI& folder);
    ~CFolderEntryURIs();
    CFolderEntryURIs(const CFolderEntryURIs&);
    CFolderEntryURIs& operator=(const CFolderEntryURIs&);

    // The URI of the entry with the decoded name.
    P<IURI> getEntryURI(const String& name, bool isFolder) const;

private:
    P<IURI> m_folder;
    // Null when every entry takes the general way.
    P<CFolderEntryParts> m_parts;
};

}  // namespace vanto
