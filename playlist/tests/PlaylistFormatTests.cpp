// Every playlist format written and read beside Python readers made from the formats' public
// descriptions, and read back by our own readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "legacy/fs/tests/ToolSupport.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"

namespace playlist {
namespace {

namespace fs = std::filesystem;

// Goes through the framework's own path conversion, so blanks and non-ASCII characters in test
// names need no encoding by hand.
P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::globalObject<vanto::IPathes>()->pathToUri(String::fromUTF8Bytes(path.string()));
}

// How a format keeps titles.
enum class ETitles { singleLine, asGiven, none };

// What the test must know about one format to predict its output: how titles change and what
// happens to an entry without one.
struct SFormat {
    const char* extension;
    ETitles titles;
    bool untitledGetsFileName;  // M3U writes the file name for an entry without title
    bool untitledReadBack;      // iTunes XML drops a track without name when it reads
};

const std::vector<SFormat> kFormats = {
    {"m3u", ETitles::singleLine, true, true},  {"m3u8", ETitles::singleLine, true, true},
    {"pls", ETitles::singleLine, false, true}, {"xspf", ETitles::asGiven, false, true},
    {"wpl", ETitles::none, false, true},       {"xml", ETitles::asGiven, false, false},
    {"txt", ETitles::singleLine, false, true},
};

struct SEntry {
    std::string path;  // relative to the playlist's folder when not absolute
    std::string title;
    bool hasTitle;
};

// Each entry carries its own difficulty: a plain name, a path that starts like an M3U comment,
// characters outside ASCII that Windows-1252 still has, a relative path with a line break in its
// title, and an entry without a title.
const std::vector<SEntry> kEntries = {
    {"Song One.mp3", "First Song", true}, {"#1 Hit.flac", "Hash # Title", true},
    {"Ünïcode Ä.ogg", "Grüße €", true},   {"sub dir/rel.mp3", "Line\nBreak", true},
    {"untitled track.wav", "", false},
};

// The title a reader should find after writing. An entry without one is settled before the
// format's title rule applies: M3U gives "untitled track" for "untitled track.wav", the others
// give an empty text.
std::string expectedTitle(const SFormat& format, const SEntry& entry) {
    if (!entry.hasTitle) {
        return format.untitledGetsFileName ? entry.path.substr(0, entry.path.rfind('.')) : "";
    }
    switch (format.titles) {
        case ETitles::singleLine: {
            std::string t = entry.title;
            std::replace(t.begin(), t.end(), '\n', ' ');
            return t;
        }
        case ETitles::asGiven:
            return entry.title;
        case ETitles::none:
            return "";
    }
    // The switch handles every enumerator; this return covers the path after it.
    return "";
}

class PlaylistFormat : public ::testing::TestWithParam<SFormat> {
protected:
    tooltest::TempDir m_dir{"playlist-format"};
};

TEST_P(PlaylistFormat, PeersReadWhatWeWriteAndWeReadItBack) {
    const SFormat& format = GetParam();
    const P<IPlaylist> list = getPlaylistFactory().createPlaylist();
    for (const SEntry& entry : kEntries) {
        // Only the entry with a "/" stays relative. The others become absolute paths in the
        // temporary folder, so each format has to handle both kinds.
        const bool relative = entry.path.find('/') != std::string::npos;
        const std::string path = relative ? entry.path : (m_dir.path / entry.path).string();
        list->addItem(createPlaylistItem(
            String::fromUTF8Bytes(path),
            entry.hasTitle ? String::fromUTF8Bytes(entry.title) : String(vanto::null)));
    }
    // Had the list refused an entry, the comparisons below would fail in a less obvious place, so
    // the test stops here.
    ASSERT_EQ(kEntries.size(), list->getItems().size());
    const fs::path file = m_dir.path / (std::string("My List.") + format.extension);
    getPlaylistFactory().savePlaylist(list, uriOf(file));

    // One line per entry: title, tab, absolute path. The relative entry is expected as an absolute
    // path as well, because a reader must resolve it against the playlist's folder.
    std::string expected;
    for (const SEntry& entry : kEntries) {
        std::string title = expectedTitle(format, entry);
        // A line break in a title becomes a backslash and "n", so each entry stays on one line.
        // The replacement holds no real line break, so the loop ends.
        for (std::size_t at = title.find('\n'); at != std::string::npos; at = title.find('\n')) {
            title.replace(at, 1, "\\n");
        }
        expected += title + "\t" + (m_dir.path / entry.path).string() + "\n";
    }
    int status = 0;
    const std::string read = tooltest::capture(
        "/usr/bin/python3 " +
            tooltest::quote(std::string(PLAYLIST_TEST_DIR) + "/playlist_reader.py") + " " +
            tooltest::quote(file.string()),
        &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(expected, read);

    const std::string bytes = tooltest::readFile<std::string>(file);
    const std::string ext = format.extension;
    if (ext == "m3u" || ext == "m3u8" || ext == "pls" || ext == "txt") {
        // Every line ends with CR LF.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos;
             at = bytes.find('\n', at + 1)) {
            // The first test keeps the index valid when the file begins with a line feed.
            EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << at;
        }
    } else if (tooltest::haveTools({"xmllint"})) {
        EXPECT_EQ(0, tooltest::run("xmllint --noout " + tooltest::quote(file.string())));
    }
    // 0xEF is the first byte of the UTF-8 byte-order mark EF BB BF.
    EXPECT_NE(0xEF, static_cast<unsigned char>(bytes[0]));  // no byte-order mark

    const P<IPlaylist> back = getPlaylistFactory().openPlaylist(uriOf(file));
    ASSERT_TRUE(back);
    // Built in the same shape as the expected text, with a null title shown as an empty one.
    std::string ours;
    for (const P<IPlaylistItem>& item : back->getItems()) {
        const String title = item->getTitle();
        std::string t = title.isNull() ? "" : title.toStdString();
        for (std::size_t at = t.find('\n'); at != std::string::npos; at = t.find('\n')) {
            t.replace(at, 1, "\\n");
        }
        ours += t + "\t" + pathOfLocation(item->getLocation()).toStdString() + "\n";
    }
    // Derived from the expected text for the Python reader. Each of its lines stands for one
    // entry, so the index runs in step with kEntries, and the untitled entry is taken out for a
    // format that drops it when reading.
    std::string expectedBack;
    std::istringstream lines(expected);
    std::size_t index = 0;
    for (std::string line; std::getline(lines, line); ++index) {
        if (!kEntries[index].hasTitle && !format.untitledReadBack) {
            continue;
        }
        expectedBack += line + "\n";
    }
    EXPECT_EQ(expectedBack, ours);
}

// The extension becomes the end of the test's name. GoogleTest wants these names unique and made
// of letters, digits or underscores, which a new row in kFormats has to respect.
INSTANTIATE_TEST_SUITE_P(Formats, PlaylistFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.extension); });

}  // namespace
}  // namespace playlist
