/*
 * Models the files and folders meant for a medium. Audio nodes point to a file on disk, playlist
 * nodes write their own text, and folders count, add up and prune what lies below them. The folder
 * totals are worked out anew on each call by one recursive walk, so they follow changes to the
 * tree and to the files on disk.
 */
#include "cwz/data/VolumeTree.h"

#include <algorithm>
#include <fstream>

#include "cwz/data/Vocabulary.h"
#include "vanto/core/Exception.h"

namespace cwz::data {

namespace {

// Goes depth first in child order and hands only non-folders to visit. The static_cast is
// unchecked, so a node whose isFolder is true must be a CVolumeDirectory.
template <typename Visit>
void walk(const CVolumeDirectory& folder, const Visit& visit) {
    for (const vanto::P<CVolumeNode>& child : folder.getChildren()) {
        if (child->isFolder()) {
            walk(static_cast<const CVolumeDirectory&>(*child), visit);
        } else {
            visit(*child);
        }
    }
}

// Null for a node that is not an audio file, such as a playlist; callers test for that.
const CVolumeAudioFile* audioOf(const CVolumeNode& node) {
    return dynamic_cast<const CVolumeAudioFile*>(&node);
}

}  // namespace

CVolumeAudioFile::CVolumeAudioFile(vanto::String name, std::filesystem::path source)
    : CVolumeNode(std::move(name)), m_source(std::move(source)) {
    // Reads m_source because the parameter has already been moved from. The point is kept, as in
    // ".flac".
    setExtension(vanto::String::fromUTF8Bytes(m_source.extension().string()));
}

std::filesystem::path CVolumeAudioFile::getConvertedFile() const {
    return m_converted.empty() ? m_source : m_converted;
}

std::uint64_t CVolumeAudioFile::getSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(getConvertedFile(), error);
    // A file that cannot be read counts as 0 bytes, so getTotalBytes still returns a sum.
    return error ? 0 : size;
}

CVolumePlaylistFile::CVolumePlaylistFile(vanto::String name, std::uint16_t type)
    : CVolumeNode(std::move(name)), m_type(type) {
    // A type other than kPlaylistPls is treated as M3U, here and in writeTo.
    setExtension(vanto::String(type == kPlaylistPls ? u".pls" : u".m3u"));
}

void CVolumePlaylistFile::writeTo(const std::filesystem::path& file) const {
    // Binary mode keeps "\n" from becoming "\r\n" on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (m_type == kPlaylistPls) {
        out << "[playlist]\n";
        for (std::size_t index = 0; index < m_entries.size(); ++index) {
            // Entries are numbered from 1, so two entries give File1 and File2 with
            // NumberOfEntries=2.
            out << "File" << index + 1 << "=" << m_entries[index].toStdString() << "\n";
        }
        out << "NumberOfEntries=" << m_entries.size() << "\nVersion=2\n";
    } else {
        out << "#EXTM3U\n";
        for (const vanto::String& entry : m_entries) {
            out << entry.toStdString() << "\n";
        }
    }
    // Closing flushes the buffer, so a late write error shows in the check below. A failed open
    // ends up there too.
    out.close();
    if (!out) {
        throw vanto::CException(vanto::String(u"The playlist could not be written: ") +
                                    vanto::String::fromUTF8Bytes(file.string()),
                                vanto::String(u"Playlist"));
    }
}

std::size_t CVolumeDirectory::countFiles() const {
    std::size_t count = 0;
    walk(*this, [&](const CVolumeNode&) { ++count; });
    return count;
}

std::size_t CVolumeDirectory::countAudioFiles() const {
    std::size_t count = 0;
    walk(*this, [&](const CVolumeNode& node) { count += audioOf(node) != nullptr ? 1 : 0; });
    return count;
}

std::size_t CVolumeDirectory::countAudioFiles(std::int32_t state) const {
    std::size_t count = 0;
    walk(*this, [&](const CVolumeNode& node) {
        const CVolumeAudioFile* const audio = audioOf(node);
        count += audio != nullptr && audio->getState() == state ? 1 : 0;
    });
    return count;
}

std::uint64_t CVolumeDirectory::getTotalBytes() const {
    std::uint64_t bytes = 0;
    walk(*this, [&](const CVolumeNode& node) {
        if (const CVolumeAudioFile* const audio = audioOf(node)) {
            bytes += audio->getSize();
        }
    });
    return bytes;
}

// Removes failed audio files from this folder, then from its subfolders. A folder left empty stays
// in the tree, and playlist entries are not touched.
void CVolumeDirectory::removeFailedFiles() {
    std::erase_if(m_children, [](const vanto::P<CVolumeNode>& child) {
        const CVolumeAudioFile* const audio = audioOf(*child);
        return audio != nullptr && audio->getState() == kAudioFailed;
    });
    for (const vanto::P<CVolumeNode>& child : m_children) {
        if (child->isFolder()) {
            static_cast<CVolumeDirectory&>(*child).removeFailedFiles();
        }
    }
}

}  // namespace cwz::data
