#pragma once
// The target volume tree: the folders, music files and playlists that go onto the player's
// medium. Every node has a name and the generated name it gets on the medium (number prefix,
// name, extension); audio files carry their source, the converter's output and its state;
// playlists list audio files of the tree and write themselves as M3U or PLS files. GUI thread
// for the tree's shape; the states are written by the converter's threads under the tree lock
// of the node.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace cwz::data {

// Conversion states of an audio file.
enum AudioFileState : std::int32_t {
    kAudioNew = 0,
    kAudioQueued = 1,
    kAudioConverting = 2,
    kAudioConverted = 3,
    kAudioFailed = 4,
};

class CVolumeNode : public vanto::CObject {
public:
    explicit CVolumeNode(vanto::String name) : m_name(std::move(name)) {}

    virtual bool isFolder() const { return false; }
    virtual bool isPlaylist() const { return false; }

    const vanto::String& getName() const { return m_name; }
    void setPrefix(const vanto::String& prefix) { m_prefix = prefix; }
    void setExtension(const vanto::String& extension) { m_extension = extension; }
    const vanto::String& getExtension() const { return m_extension; }
    // Prefix, name and extension (with its point).
    vanto::String getGeneratedName() const { return m_prefix + m_name + m_extension; }

private:
    vanto::String m_name;
    vanto::String m_prefix;
    vanto::String m_extension;
};

class CVolumeAudioFile : public CVolumeNode {
public:
    // name without extension; the extension is taken from the source file.
    CVolumeAudioFile(vanto::String name, std::filesystem::path source);

    const std::filesystem::path& getSourceFile() const { return m_source; }
    // The converter's output; the source itself until a conversion made another file.
    std::filesystem::path getConvertedFile() const;
    void setConvertedFile(const std::filesystem::path& file) { m_converted = file; }
    std::int32_t getState() const { return m_state.load(); }
    void setState(std::int32_t state) { m_state.store(state); }
    // Bytes of the converted file (0 when it cannot be read).
    std::uint64_t getSize() const;

private:
    std::filesystem::path m_source;
    std::filesystem::path m_converted;
    std::atomic<std::int32_t> m_state{kAudioNew};
};

class CVolumePlaylistFile : public CVolumeNode {
public:
    // type: kPlaylistM3u or kPlaylistPls; entries are audio files of the same tree, given by
    // their path on the medium relative to the playlist's folder ("/"-separated).
    CVolumePlaylistFile(vanto::String name, std::uint16_t type);

    bool isPlaylist() const override { return true; }
    std::uint16_t getType() const { return m_type; }
    void addEntry(const vanto::String& relativePath) { m_entries.push_back(relativePath); }
    const std::vector<vanto::String>& getEntries() const { return m_entries; }
    // Writes the playlist into the file (UTF-8); raises a framework error when it cannot.
    void writeTo(const std::filesystem::path& file) const;

private:
    std::uint16_t m_type;
    std::vector<vanto::String> m_entries;
};

class CVolumeDirectory : public CVolumeNode {
public:
    explicit CVolumeDirectory(vanto::String name = vanto::String())
        : CVolumeNode(std::move(name)) {}

    bool isFolder() const override { return true; }
    void addChild(const vanto::P<CVolumeNode>& child) { m_children.push_back(child); }
    const std::vector<vanto::P<CVolumeNode>>& getChildren() const { return m_children; }

    // Counts over the whole tree: files (audio files and playlists), audio files, audio
    // files in a state; bytes of the audio files.
    std::size_t countFiles() const;
    std::size_t countAudioFiles() const;
    std::size_t countAudioFiles(std::int32_t state) const;
    std::uint64_t getTotalBytes() const;
    // No audio file of the tree has failed.
    bool allFilesUsable() const { return countAudioFiles(kAudioFailed) == 0; }
    // Removes the failed audio files from the tree.
    void removeFailedFiles();

private:
    std::vector<vanto::P<CVolumeNode>> m_children;
};

}  // namespace cwz::data
