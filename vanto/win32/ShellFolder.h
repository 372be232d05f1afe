#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/ItemIDList.h"

namespace vanto::win32 {

// One folder of the shell namespace, bound by its absolute item ID list; its children are
// named by one-record lists relative to it. Used by one thread at a time.
class CShellFolder : public CObject {
public:
    // Binds the folder of the list; a null or empty list binds the desktop. CError "Error
    // binding to shell folder." when the list leads to no folder.
    explicit CShellFolder(const CItemIDList* absolute);

    const CItemIDList& getItemIDList() const { return *m_list; }

    // The children, each as a one-record list: hidden ones included. CError "Error enumerating
    // shell folder contents." when the folder cannot be read.
    std::vector<P<CItemIDList>> enumObjects() const;
    // The child's attributes within the mask (the shell may give further bits). CError "Error
    // obtaining shell folder item information." for a child that is not there.
    std::uint32_t getAttributesOf(const CItemIDList& child, std::uint32_t mask) const;
    // The child's name as the flags ask (see shellItemDisplayName); the same error.
    String getDisplayNameOf(const CItemIDList& child, std::uint32_t flags) const;
    // The child's icon: its system icon; null when there is none.
    P<IURI> getIconUri(const CItemIDList& child, bool open) const;
    // The child's type name; the null text when there is none.
    String getTypeName(const CItemIDList& child) const;
    // The list of a path (absolute, or relative to a file-system folder): the absolute list
    // for the desktop, a one-record list below a file-system folder. CError "Error obtaining
    // ITEMIDLIST from path or name:" + name + " result:" + the negated errno on failure; a name
    // with the prefix "\\?\" is tried once more without it.
    P<CItemIDList> parseDisplayName(const String& name) const;

    // This folder's list with the child appended.
    P<CItemIDList> absoluteOf(const CItemIDList& child) const;

private:
    P<CItemIDList> m_list;
};

}  // namespace vanto::win32
