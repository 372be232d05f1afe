/*
 * Holds a display name with its extensions and derives wildcard patterns, case-blind matches and
 * dialog entries from them. The free functions make the catch-all entry and join or search whole
 * lists.
 */
#include "kelvad/taskpages/FileTypeEntries.h"

#include <algorithm>
#include <utility>

// The single extension becomes a list of one, even when it is empty; GetFirstWildcard then gives a
// bare "*".
CFileTypeEntry::CFileTypeEntry(vanto::String name, vanto::String extension, std::int32_t tag)
    : m_name(std::move(name)), m_tag(tag), m_extensions{std::move(extension)} {}

CFileTypeEntry::CFileTypeEntry(vanto::String name, std::vector<vanto::String> extensions,
                               std::int32_t tag)
    : m_name(std::move(name)), m_tag(tag), m_extensions(std::move(extensions)) {}

vanto::String CFileTypeEntry::GetFirstExtension() const {
    return m_extensions.empty() ? vanto::String() : m_extensions.front();
}

vanto::String CFileTypeEntry::GetFirstWildcard() const {
    if (m_extensions.empty()) {
        return {};
    }
    vanto::String wildcard(u"*");
    wildcard += m_extensions.front();
    return wildcard;
}

vanto::String CFileTypeEntry::GetWildcards() const {
    vanto::String wildcards;
    for (const vanto::String& extension : m_extensions) {
        // The separator goes in front of every extension but the first: ".iso" and ".img" give
        // "*.iso;*.img".
        if (!wildcards.isEmpty()) {
            wildcards += u";";
        }
        wildcards += u"*";
        wildcards += extension;
    }
    return wildcards;
}

bool CFileTypeEntry::HasExtension(const vanto::String& extension) const {
    // Both sides are lowered, so ".ISO" finds ".iso"; the dot counts, so "iso" does not.
    const vanto::String wanted = extension.toLowerCase();
    return std::any_of(m_extensions.begin(), m_extensions.end(),
                       [&wanted](const vanto::String& own) { return own.toLowerCase() == wanted; });
}

kelvat::SFileType CFileTypeEntry::ToFileType() const {
    return {m_name, m_extensions};
}

// The wildcard comes out as "*.*". HasExtension compares literally, so this entry does not match
// ".iso".
CFileTypeEntry makeAllFilesEntry() {
    return CFileTypeEntry(kelvat::localized(u"Global.Ext.AllFiles", u"All Files"),
                          vanto::String(u".*"), 0);
}

void appendFileTypes(FileTypeEntries& list, const FileTypeEntries& other) {
    // The two lists must be different objects, because a vector cannot insert a range of itself.
    list.insert(list.end(), other.begin(), other.end());
}

bool anyFileTypeHasExtension(const FileTypeEntries& list, const vanto::String& extension) {
    return std::any_of(list.begin(), list.end(), [&extension](const CFileTypeEntry& entry) {
        return entry.HasExtension(extension);
    });
}
