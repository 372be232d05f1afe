#pragma once

#include <dirent.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/core/FolderEntryURIs.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/LocalFiles.h"

namespace vanto::win32 {

// Walks the entries of one local folder in the order the system lists them, "." and ".."
// left out, hidden entries included. The object view describes the current entry.
//
// The filter is a wildcard pattern of file names ("*" any run of characters, "?" one
// character, matched ignoring case); a null or empty filter, "*" and "*.*" list every entry.
// A folder that is missing or cannot be read gives a cursor without entries.
//
// Listing is cheap: whether an entry is a folder comes with the listing itself where the file
// system tells it; a link, or an entry whose kind the file system does not tell, is looked up
// (links followed, a dangling link read as itself). Size, times and attributes are read from
// the system when first asked for an entry, and then kept for that entry.
class CFileSystemFolderCursor : public CObject, public IFileObjectCursor {
public:
    // The folder's "file" URI; the entries' URIs are resolved against its folder form.
    CFileSystemFolderCursor(const IURI& folder, const String& filter);
    ~CFileSystemFolderCursor() override;

    CFileSystemFolderCursor(const CFileSystemFolderCursor&) = delete;
    CFileSystemFolderCursor& operator=(const CFileSystemFolderCursor&) = delete;

    // IFileObjectCursor
    bool next() override;
    // A cursor over the current entry, without a filter; CError "The file object is not a
    // folder." when the current entry is no folder.
    P<IFileObjectCursor> createSubFolderCursor() override;

    // IFileObject, of the current entry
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
    // The folder's URI resolved with the entry's name, followed by "/" for a folder.
    P<IURI> getUri() override;
    // Null: item icons come with the shell namespace's icon lookup.
    P<IURI> getIconUri(bool open) override;
    // Always null.
    String getTypeName() override;

private:
    bool matches(const char* name) const;
    void close();
    // The entry's details, read when first needed; an entry gone since it was listed keeps
    // zero values.
    const LocalFileEntry& details();
    // Reads the current entry into m_details; false with errno set when it is gone.
    bool readEntry();

    DIR* m_folder = nullptr;
    bool m_onEntry = false;
    P<IURI> m_folderUri;
    std::optional<CFolderEntryURIs> m_entryUris;
    std::string m_path;     // the folder's path, ending with "/"
    std::string m_pattern;  // empty: every entry
    // The current entry: its name as listed, whether it is a folder, and what is known of it.
    std::string m_name;
    bool m_isFolder = false;
    std::optional<String> m_nameText;
    bool m_haveDetails = false;
    LocalFileEntry m_details;
};

}  // namespace vanto::win32
