/*
 * Builds the fixtures of the model tests: media and players from short lists, a small volume tree
 * backed by real files, and a resource store that holds nothing. makeTree writes its audio files
 * through writeBytes, so sizes counted in the tree come from the disk, and readText fetches what a
 * playlist wrote. The null store fills the store parameter that the wizard state's XML methods ask
 * for.
 */
#pragma once
// Players, trees and folders of the car wizard's model tests.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "cwz/data/MediumDrive.h"
#include "cwz/data/PlayerDatabaseEntry.h"
#include "cwz/data/VolumeTree.h"
#include "graphics/ResourceStore.h"
#include "vanto/data/tests/PythonRunner.h"

namespace cwz::data {

inline vanto::P<IMediumDrive> drive(std::uint8_t kind, std::vector<std::uint16_t> codecs,
                                    std::uint16_t playlists) {
    return vanto::newObject<CMediumDrive>(kind, std::move(codecs), playlists);
}

// The summary and round-trip tests compare against these fixed names.
inline vanto::P<CPlayerDatabaseEntry> makePlayer(std::vector<vanto::P<IMediumDrive>> drives) {
    return vanto::newObject<CPlayerDatabaseEntry>(vanto::String(u"Quill"),
                                                  vanto::String(u"Roadster 5"), std::move(drives));
}

using vanto::testing::TemporaryFolder;

// The parent folders must exist first, as ofstream creates none. The stream is a temporary, so the
// file is flushed and closed when the statement ends and its size can be read right after.
inline void writeBytes(const std::filesystem::path& file, std::size_t size, char fill) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(size, fill);
}

// Binary mode keeps line ends as they are, so tests can compare exact bytes. A file that cannot be
// opened gives an empty string.
inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Live/ (b.mp3), a.mp3, c.mp3, All.m3u; each audio file 100 bytes, in the folder's "music".
inline vanto::P<CVolumeDirectory> makeTree(const std::filesystem::path& folder) {
    // For "b" this writes music/b.mp3 and returns a node named "b"; the extension is only in the
    // source path. The sources lie side by side, whatever folder the node goes into.
    const auto audio = [&](const char* name, char fill) {
        const std::filesystem::path source = folder / "music" / (std::string(name) + ".mp3");
        writeBytes(source, 100, fill);
        return vanto::newObject<CVolumeAudioFile>(vanto::String::fromUTF8Bytes(name), source);
    };
    const auto root = vanto::newObject<CVolumeDirectory>();
    const auto live = vanto::newObject<CVolumeDirectory>(vanto::String(u"Live"));
    live->addChild(audio("b", 'b'));
    // The order of the root's children is part of the fixture: tests reach Live as child 0 and "a"
    // as child 1.
    root->addChild(live);
    root->addChild(audio("a", 'a'));
    root->addChild(audio("c", 'c'));
    const auto list = vanto::newObject<CVolumePlaylistFile>(vanto::String(u"All"), 1);
    // Entries are plain relative paths, not links to the nodes; "c" is in no playlist.
    list->addEntry(vanto::String(u"a.mp3"));
    list->addEntry(vanto::String(u"Live/b.mp3"));
    root->addChild(list);
    return root;
}

// A resource store without resources (the wizard state keeps none).
class CNullResources : public vanto::CObject,
                       public graphics::IResourceOutputStore,
                       public graphics::IResourceInputStore {
public:
    void writeRichText(wxXmlNode*, const wxString&, wxRichTextBuffer*) override {}
    void writeImage(wxXmlNode*, const wxString&, const wxBitmap*, const wxFileName*) override {}
    void writeReusable(wxXmlNode*, const wxString&, graphics::IReusableResource*) override {}
    void writeMemory(wxXmlNode*, const wxString&, const vanto::IMemoryBlock*) override {}
    void setLosslessImages(bool) override {}
    bool getLosslessImages() override { return true; }
    // The readers report that nothing is stored, in step with the writers above, which drop what
    // they are given.
    wxRichTextBuffer* readRichText(wxXmlNode*, const wxString&) override { return nullptr; }
    wxBitmap* readImage(wxXmlNode*, const wxString&, wxFileName*) override { return nullptr; }
    wxBitmap* readImageOfType(wxXmlNode*, const wxString&, int, wxFileName*) override {
        return nullptr;
    }
    vanto::P<vanto::IMemoryBlock> readMemory(wxXmlNode*, const wxString&) override {
        return nullptr;
    }
    wxString getResourceType(wxXmlNode*) override { return wxString(); }
    vanto::P<graphics::IReusableResource> readReusable(wxXmlNode*, const wxString&,
                                                       graphics::IReusableResource*) override {
        return nullptr;
    }
};

}  // namespace cwz::data
