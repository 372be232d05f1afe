#pragma once
// The file types that the open and save dialogs offer: a display name and the extensions that
// belong to it, as the project managers hand them out.

#include <cstdint>
#include <vector>

#include "kelvad/filedialog/FileTypes.h"
#include "vanto/core/String.h"

// One file type: its localised name, a tag (0 for every entry the program makes) and its
// extensions, each with its leading dot (".iso"). A value; any thread.
class CFileTypeEntry {
public:
    CFileTypeEntry(vanto::String name, vanto::String extension, std::int32_t tag = 0);
    CFileTypeEntry(vanto::String name, std::vector<vanto::String> extensions, std::int32_t tag = 0);

    const vanto::String& GetName() const { return m_name; }
    std::int32_t GetTag() const { return m_tag; }
    const std::vector<vanto::String>& GetExtensions() const { return m_extensions; }

    // The first extension, empty without one.
    vanto::String GetFirstExtension() const;
    // "*" and the first extension, empty without one.
    vanto::String GetFirstWildcard() const;
    // "*" and each extension, joined by ";"; empty without extensions.
    vanto::String GetWildcards() const;
    // Whether one of the extensions is the given one, without regard to case.
    bool HasExtension(const vanto::String& extension) const;

    // The entry as the application's file dialogs take it.
    kelvat::SFileType ToFileType() const;

private:
    vanto::String m_name;
    std::int32_t m_tag;
    std::vector<vanto::String> m_extensions;
};

using FileTypeEntries = std::vector<CFileTypeEntry>;

// "All Files" (in the current language) with the extension ".*".
CFileTypeEntry makeAllFilesEntry();
// Appends copies of the other list's entries after the list's own.
void appendFileTypes(FileTypeEntries& list, const FileTypeEntries& other);
// Whether an entry of the list has the extension (the first hit ends the search).
bool anyFileTypeHasExtension(const FileTypeEntries& list, const vanto::String& extension);
