// The playlist resolver over real M3U, PLS and XSPF files written into a temporary folder:
// expansion in playlist order, the extension filter, entries listed once, natural order of
// the loose files, and a broken playlist reported while the others are still expanded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/audio/AudioPlaylistResolver.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/Exception.h"

namespace {

namespace fs = std::filesystem;
using vanto::P;

std::u16string u16(const std::string& utf8) {
    return vanto::String::fromUTF8Bytes(utf8).toStdU16String();
}

std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

const char* const kAudioFilter = "Audio files (*.MP3;*.wav)|*.MP3;*.wav||";

// A temporary folder for playlists and the reports a resolver made.
class AudioPlaylistResolverTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_dir.path / name).string(); }

    // The playlist file in the given format listing the paths in order.
    std::string writePlaylist(const std::string& name, const std::vector<std::string>& entries) {
        const std::string extension = fs::path(name).extension().string();
        std::string text;
        if (extension == ".pls") {
            text = "[playlist]\r\n";
            for (std::size_t i = 0; i < entries.size(); ++i) {
                text += "File" + std::to_string(i + 1) + "=" + entries[i] + "\r\n";
            }
            text += "NumberOfEntries=" + std::to_string(entries.size()) + "\r\nVersion=2\r\n";
        } else if (extension == ".xspf") {
            text =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>\n";
            for (const std::string& entry : entries) {
                text += "<track><location>file://" + entry + "</location></track>\n";
            }
            text += "</trackList></playlist>\n";
        } else {
            text = "#EXTM3U\n";
            for (const std::string& entry : entries) {
                text += entry + "\n";
            }
        }
        tooltest::writeFile(m_dir.path / name, text);
        return path(name);
    }

    CAudioPlaylistResolver& resolver(bool expandPlaylists = true) {
        SAudioResolverReport report{
            [this](const vanto::CException& error) { m_exceptions.push_back(error.what()); },
            [this](const std::u16string& text) { m_errors.push_back(utf8(text)); }};
        m_resolver = vanto::newObject<CAudioPlaylistResolver>(expandPlaylists, std::move(report));
        return *m_resolver;
    }

    std::vector<std::string> list(std::int32_t sortMode = CAudioPlaylistResolver::kSortNatural) {
        std::vector<std::string> names;
        for (const std::u16string& entry : m_resolver->getFileList(sortMode)) {
            const std::string text = utf8(entry);
            // Paths in the test folder by their names, others as they stand.
            const std::string folder = m_dir.path.string() + "/";
            names.push_back(text.starts_with(folder) ? text.substr(folder.size()) : text);
        }
        return names;
    }

    void add(const std::string& name) { m_resolver->addPath(u16(path(name))); }

    tooltest::TempDir m_dir{"resolver"};
    P<CAudioPlaylistResolver> m_resolver;
    std::vector<std::string> m_exceptions;
    std::vector<std::string> m_errors;
};

TEST_F(AudioPlaylistResolverTest, ExpandsEachFormatInPlaylistOrderThroughTheFilter) {
    for (const char* name : {"list.m3u", "list.pls", "list.xspf"}) {
        SCOPED_TRACE(name);
        CAudioPlaylistResolver& r = resolver();
        r.setFilter(kAudioFilter);
        r.clear();
        // notes.ogg is not among the filter's types: left out of the playlist's entries, while
        // dropped as a plain file it is listed.
        writePlaylist(name, {path("c.mp3"), path("notes.ogg"), path("a.MP3"), path("b.wav")});
        add(name);
        add("notes.ogg");
        EXPECT_EQ(list(), (std::vector<std::string>{"c.mp3", "a.MP3", "b.wav", "notes.ogg"}));
        EXPECT_TRUE(m_exceptions.empty());
    }
}

TEST_F(AudioPlaylistResolverTest, RelativeM3uEntriesLieBesideThePlaylist) {
    CAudioPlaylistResolver& r = resolver();
    writePlaylist("rel.m3u", {"two.mp3", "sub/one.mp3"});
    add("rel.m3u");
    EXPECT_EQ(list(), (std::vector<std::string>{"two.mp3", "sub/one.mp3"}));
    EXPECT_TRUE(r.expandsPlaylists());
}

TEST_F(AudioPlaylistResolverTest, PlaylistEntriesAreListedOncePlainFilesAsOftenAsDropped) {
    resolver();
    writePlaylist("list.pls", {path("x.mp3"), path("y.mp3")});
    // y.mp3 is listed by the playlist and dropped before it: once, at the playlist's place.
    add("y.mp3");
    add("solo.mp3");
    add("list.pls");
    add("solo.mp3");
    EXPECT_EQ(list(0), (std::vector<std::string>{"x.mp3", "y.mp3", "solo.mp3", "solo.mp3"}));
}

TEST_F(AudioPlaylistResolverTest, EmptyFilterAcceptsEveryEntry) {
    for (const char* filter : std::initializer_list<const char*>{"", nullptr}) {
        CAudioPlaylistResolver& r = resolver();
        if (filter) {
            r.setFilter(kAudioFilter);
            r.setFilter(filter);
        }
        writePlaylist("all.xspf", {path("a.flac"), path("b"), path("c.mp3")});
        add("all.xspf");
        EXPECT_EQ(list(), (std::vector<std::string>{"a.flac", "b", "c.mp3"}));
    }
}

TEST_F(AudioPlaylistResolverTest, WithoutExpansionAPlaylistIsAFileOfItsOwn) {
    CAudioPlaylistResolver& r = resolver(false);
    r.setFilter(kAudioFilter);
    writePlaylist("list.m3u", {path("a.mp3")});
    add("list.m3u");
    add("b.mp3");
    EXPECT_EQ(list(), (std::vector<std::string>{"b.mp3", "list.m3u"}));
}

TEST_F(AudioPlaylistResolverTest, LooseFilesSortNaturallyIgnoringCaseAndStable) {
    resolver();
    for (const char* name :
         {"track10.mp3", "Track2.mp3", "b.mp3", "Same.mp3", "A.mp3", "same.mp3", "track1.mp3"}) {
        add(name);
    }
    EXPECT_EQ(list(), (std::vector<std::string>{"A.mp3", "b.mp3", "Same.mp3", "same.mp3",
                                                "track1.mp3", "Track2.mp3", "track10.mp3"}));
    // Any other mode keeps the order of adding.
    EXPECT_EQ(list(0), (std::vector<std::string>{"track10.mp3", "Track2.mp3", "b.mp3", "Same.mp3",
                                                 "A.mp3", "same.mp3", "track1.mp3"}));
}

TEST_F(AudioPlaylistResolverTest, BrokenPlaylistIsReportedAndTheOthersExpanded) {
    resolver();
    writePlaylist("first.m3u", {path("one.mp3")});
    tooltest::writeFile(m_dir.path / "broken.xspf", std::string("<playlist><nothing/>"));
    writePlaylist("last.pls", {path("two.mp3")});
    add("first.m3u");
    add("broken.xspf");
    add("missing.m3u");
    add("last.pls");
    add("loose.wav");
    EXPECT_EQ(list(), (std::vector<std::string>{"one.mp3", "two.mp3", "loose.wav"}));
    // The broken file and the missing one, each as the reader's own error.
    EXPECT_EQ(m_exceptions.size(), 2u);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AudioPlaylistResolverTest, ClearForgetsTheItemsAndKeepsTheFilter) {
    CAudioPlaylistResolver& r = resolver();
    r.setFilter(kAudioFilter);
    writePlaylist("list.m3u", {path("a.ogg"), path("b.mp3")});
    add("x.mp3");
    r.clear();
    add("list.m3u");
    EXPECT_EQ(list(), (std::vector<std::string>{"b.mp3"}));
    // Used again in the same order, the answer is the same.
    r.clear();
    add("list.m3u");
    EXPECT_EQ(list(), (std::vector<std::string>{"b.mp3"}));
}

TEST_F(AudioPlaylistResolverTest, EntriesOutsideTheLocalFilesAreNotListed) {
    resolver();
    writePlaylist("web.m3u", {"http://example.invalid/stream.mp3", path("here.mp3")});
    add("web.m3u");
    EXPECT_EQ(list(), (std::vector<std::string>{"here.mp3"}));
}

struct SFilterCase {
    const char* filter;
    const char* path;
    bool accepted;
};

TEST(AudioPlaylistResolver, FilterTakesTheExtensionsOfThePatternPieces) {
    const std::vector<SFilterCase> cases = {
        {kAudioFilter, "/m/a.mp3", true},
        {kAudioFilter, "/m/a.Mp3", true},
        {kAudioFilter, "/m/b.WAV", true},
        {kAudioFilter, "/m/c.ogg", false},
        {kAudioFilter, "/m/no extension", false},
        {kAudioFilter, "/m/folder.mp3/file", false},
        {kAudioFilter, "/m/a.mp3.ogg", false},
        {kAudioFilter, "/m/a.ogg.wav", true},
        // Two pairs: both sets of patterns count.
        {"MP3|*.mp3|FLAC|*.flac", "/m/a.flac", true},
        {"MP3|*.mp3|FLAC|*.flac", "/m/a.mp3", true},
        // An odd last piece is a description without patterns.
        {"MP3|*.mp3|*.ogg", "/m/a.ogg", false},
        {"MP3|*.mp3|*.ogg", "/m/a.mp3", true},
        // Empty pieces are skipped, so the patterns still follow their description.
        {"|MP3||*.mp3;;*.wav|", "/m/a.wav", true},
        // A pattern without "." names no extension: alone it leaves the filter open, beside
        // others it adds nothing.
        {"All|*", "/m/a.mp3", true},
        {"Some|*;*.wav", "/m/a.mp3", false},
        {"", "/m/anything", true},
    };
    for (const SFilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.path);
        const P<CAudioPlaylistResolver> r =
            vanto::newObject<CAudioPlaylistResolver>(true, SAudioResolverReport{});
        r->setFilter("Other|*.ogg");
        r->setFilter(c.filter);
        EXPECT_EQ(r->isAccepted(u16(c.path)), c.accepted);
    }
}

TEST(AudioPlaylistResolver, OffersThePlaylistTypesOfTheFactory) {
    const P<CAudioPlaylistResolver> r =
        vanto::newObject<CAudioPlaylistResolver>(true, SAudioResolverReport{});
    const P<vanto::IEnum> types = r->getPlaylistFileTypes();
    std::vector<std::string> names;
    bool readsPls = false;
    while (types->hasMore()) {
        auto* type = dynamic_cast<playlist::IPlaylistFileType*>(types->next().get());
        ASSERT_NE(type, nullptr);
        names.push_back(type->getDescription().toStdString());
        readsPls = readsPls || type->supportsExtension(".PLS");
    }
    EXPECT_EQ(names.size(), playlist::getPlaylistFactory().getFileTypes().size());
    EXPECT_GE(names.size(), 4u);
    EXPECT_TRUE(readsPls);
}

}  // namespace
