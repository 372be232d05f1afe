#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellFolder.h"

namespace vanto::win32 {

// One item of the shell namespace as a file object. An item with a file-system path reports
// its "file" URI (a folder's with a trailing "/"); any other reports its "shellid" URI and
// refuses changes with CReadOnlyError. Size and times are read on first demand from the local
// file object; icons are computed once per look. Used by one thread at a time.
class CShellFileObject : public CObject, public virtual IFileObject {
public:
    // Describes nothing yet (type -1).
    CShellFileObject();
    // Describes the child of the folder; CError when the child cannot be described.
    CShellFileObject(CShellFolder* folder, const CItemIDList& child);

    // Describes the child of the folder: false when the shell reports no attributes for it.
    // Errors of the shell propagate.
    bool setItem(CShellFolder* folder, const CItemIDList& child);

    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool mightContainFolders() override;
    bool mightContainNonVirtualItems() override;
    String getName() override;
    std::int64_t getSize() override;
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override;
    void setAttributes(std::uint32_t attributes) override;
    P<IURI> getUri() override;
    P<IURI> getIconUri(bool open) override;
    String getTypeName() override;

    // The item's "shellid" URI (folder form for folders); null before an item is set.
    P<IURI> getShellIdUri() const { return m_shellIdUri; }
    // The item's absolute list; null before an item is set.
    P<CItemIDList> getItemIDList() const { return m_absolute; }

protected:
    CShellFolder* folder() const { return m_folder.get(); }

private:
    void loadFileTimes();
    void requireFileUri() const;

    P<CShellFolder> m_folder;
    std::int32_t m_type = -1;
    P<CItemIDList> m_absolute;
    P<CItemIDList> m_relative;
    P<IURI> m_shellIdUri;
    P<IURI> m_fileUri;
    P<IURI> m_uri;
    String m_name;
    std::uint32_t m_attributes = 0;
    bool m_mightContainFolders = false;
    bool m_mightContainNonVirtualItems = false;
    std::int64_t m_size = -1;
    std::int64_t m_accessTime = -1;
    std::int64_t m_modifiedTime = -1;
    std::int64_t m_createdTime = -1;
    bool m_timesLoaded = false;
    bool m_openIconCached = false;
    bool m_iconCached = false;
    P<IURI> m_openIconUri;
    P<IURI> m_iconUri;
};

}  // namespace vanto::win32
