// The playlist model and factory, entry texts and locations, and what each reader and writer
// does with unusual files.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "legacy/fs/tests/ToolSupport.h"
#include "playlist/GenreNames.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

namespace playlist {
namespace {

namespace fs = std::filesystem;

P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::globalObject<vanto::IPathes>()->pathToUri(String::fromUTF8Bytes(path.string()));
}

// Parses the text as a URI as it stands, so callers write blanks as "%20" themselves.
P<vanto::IURI> uri(const char* text) {
    return vanto::newObject<vanto::CURI>(String(text));
}

// One "title|location" line per entry, in list order. A null title and an empty one look the same
// here, so a test that must tell them apart cannot use this.
std::string entriesOf(const P<IPlaylist>& list) {
    std::string out;
    for (const P<IPlaylistItem>& item : list->getItems()) {
        const String title = item->getTitle();
        out += (title.isNull() ? std::string() : title.toStdString()) + "|" +
               item->getLocation()->toUTF8String().toStdString() + "\n";
    }
    return out;
}

// Gives each test a folder of its own and a short way to write a file and open it as a playlist.
class PlaylistFiles : public ::testing::Test {
protected:
    // The name matters as much as the bytes: its extension selects the reader. Errors from the
    // reader pass through to the test.
    P<IPlaylist> open(const std::string& name, const std::string& bytes) {
        tooltest::writeFile(m_dir.path / name, bytes);
        return getPlaylistFactory().openPlaylist(uriOf(m_dir.path / name));
    }
    // Has no "/" at its end, so the expected texts add one before each file name.
    std::string folderURI() const { return uriOf(m_dir.path)->toUTF8String().toStdString(); }
    std::string read(const std::string& name) {
        return tooltest::readFile<std::string>(m_dir.path / name);
    }
    tooltest::TempDir m_dir{"playlist-files"};
};

TEST(PlaylistModel, AddAndInsertTakeOnlyEntriesWithLocations) {
    const P<IPlaylist> list = getPlaylistFactory().createPlaylist();
    // An empty text gives an item without a location; the list takes neither it nor a null item.
    list->addItem(createPlaylistItem(String(""), "empty"));
    list->addItem(nullptr);
    // Inserting works only in front of an existing entry, so index 0 is refused while the list is
    // empty.
    list->insertItem(0, createPlaylistItem(String("/a.mp3"), "a"));
    EXPECT_TRUE(list->getItems().empty());
    for (const char* name : {"/1.mp3", "/2.mp3", "/3.mp3"}) {
        list->addItem(createPlaylistItem(String(name), String(name)));
    }
    // Index 2 puts the new entry between the second and the third. The list then has four entries,
    // so 4 is one past the last index and is refused, as is -1.
    list->insertItem(2, createPlaylistItem(String("/new.mp3"), "new"));
    list->insertItem(4, createPlaylistItem(String("/late.mp3"), "late"));
    list->insertItem(-1, createPlaylistItem(String("/neg.mp3"), "neg"));
    EXPECT_EQ(
        "/1.mp3|file:///1.mp3\n/2.mp3|file:///2.mp3\nnew|file:///new.mp3\n"
        "/3.mp3|file:///3.mp3\n",
        entriesOf(list));
    // A list made by the factory belongs to no file format, so it has nothing to load with.
    EXPECT_THROW(list->load(uri("file:///x.m3u")), vanto::CMethodNotImplementedError);
}

TEST(PlaylistModel, EntryTextsBecomeLocations) {
    // The "/" at the end makes this a folder, so "a.mp3" lands inside it and "../Music" beside it.
    const P<vanto::IURI> folder = uri("file:///home/u/Lists/");
    // Relative texts are resolved against the folder, with backslashes read as separators. A
    // single leading backslash still stays below the folder, while a leading "/" leaves it. Drive
    // and server paths become file locations, and a text that already has a scheme stays as it is.
    struct SCase {
        const char* text;
        const char* location;  // null: none
    } cases[] = {
        {"", nullptr},
        {"a.mp3", "file:///home/u/Lists/a.mp3"},
        {"../Music/a b.mp3", "file:///home/u/Music/a%20b.mp3"},
        {"..\\Music\\c.mp3", "file:///home/u/Music/c.mp3"},      // made on Windows
        {"\\Music\\a.mp3", "file:///home/u/Lists/Music/a.mp3"},  // drive root: our folder
        {"/srv/music/x.flac", "file:///srv/music/x.flac"},       // an absolute path here
        {"http://radio.example/stream", "http://radio.example/stream"},
        {"C:\\Music\\d.mp3", "file:/C:/Music/d.mp3"},
        {"\\\\server\\share\\e.mp3", "file://server/share/e.mp3"},
    };
    for (const SCase& c : cases) {
        const P<vanto::IURI> location = locationFromText(String::fromUTF8Bytes(c.text), folder);
        // A missing location is compared as "(none)", so an unexpected one shows up in the failure
        // message instead of crashing the test.
        EXPECT_EQ(c.location ? std::string(c.location) : std::string("(none)"),
                  location ? location->toASCIIString().toStdString() : std::string("(none)"))
            << c.text;
    }
    // The way back: a file location gives its decoded path, any other location its whole URI, and
    // no location a null text.
    EXPECT_EQ(String("/srv/a b.mp3"), pathOfLocation(uri("file:///srv/a%20b.mp3")));
    EXPECT_EQ(String("http://h/x"), pathOfLocation(uri("http://h/x")));
    EXPECT_TRUE(pathOfLocation(nullptr).isNull());
}

TEST(PlaylistFactory, ChoosesTheFormatByExtension) {
    auto& factory = getPlaylistFactory();
    // The extension is matched without regard to case.
    EXPECT_TRUE(factory.canOpen(uri("file:///l/Party.M3U")));
    EXPECT_TRUE(factory.canOpen(uri("file:///l/party.m3u8")));
    EXPECT_TRUE(factory.canOpen(uri("file:///l/list.XML")));
    // Without an extension no format applies. Opening then returns null, while saving, further
    // down, raises an error.
    EXPECT_FALSE(factory.canOpen(uri("file:///l/list")));
    EXPECT_EQ(nullptr, factory.openPlaylist(uri("file:///l/list")));
    const P<IPlaylist> list = factory.createPlaylist();
    list->addItem(createPlaylistItem(String("/a.mp3"), "a"));
    // An extension no format takes is an error, not a silent success.
    EXPECT_THROW(factory.savePlaylist(list, uri("file:///l/list.doc")), vanto::CException);
    // The order is part of the check, because the factory tries the formats one after another and
    // the first match wins.
    const char* names[] = {"M3U", "WPL", "iTunes", "XML Shareable Playlist Format", "PLS"};
    // Stops the test when the count is wrong, so the loop below cannot index past the end.
    ASSERT_EQ(5u, factory.getFileTypes().size());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(String(names[i]), factory.getFileTypes()[i]->getDescription());
    }
    // One format can take several extensions, and the leading dot may be missing.
    EXPECT_TRUE(factory.getFileTypes()[0]->supportsExtension("M3U8"));
}

TEST_F(PlaylistFiles, M3uCommentsTitlesAndWindowsEntries) {
    const std::string folder = folderURI();
    // An empty M3U file is a valid empty list; an empty PLS file is refused in a later test.
    EXPECT_EQ("", entriesOf(open("empty.m3u", "")));
    // Without the "#EXTM3U" marker the first line is an entry itself, so the reader has to go back
    // and read it again. Blank lines and comments add nothing.
    EXPECT_EQ("|" + folder + "/a.mp3\n|" + folder + "/b.mp3\n",
              entriesOf(open("simple.m3u", "a.mp3\r\n\r\n# a comment\r\nb.mp3\r\n")));
    // The title "Late" has to survive a blank line and an unknown directive before it reaches its
    // path. The text before the comma, such as 123, does not become part of the title.
    EXPECT_EQ("Artist - Title|" + folder + "/x.mp3\nLate|" + folder + "/Music/y.mp3\n",
              entriesOf(open("ext.m3u",
                             "#EXTM3U\n#EXTINF:123,Artist - Title\nx.mp3\n"
                             "#EXTINF:5,Late\n\n#EXT-X-OTHER:1\n\\Music\\y.mp3\n")));
    // The code page of ".m3u" files: 0x80 is the euro sign.
    EXPECT_EQ("\xE2\x82\xAC|" + folder + "/caf\xC3\xA9.mp3\n",
              entriesOf(open("cp.m3u", "#EXTM3U\r\n#EXTINF:-1,\x80\r\ncaf\xE9.mp3\r\n")));
}

TEST_F(PlaylistFiles, LineBreaksCannotSplitEntries) {
    const P<IPlaylist> list = getPlaylistFactory().createPlaylist();
    // Three cases: a line break in the title, which can be replaced; one in the path, which cannot
    // be without naming another file; and a folder instead of a file.
    list->addItem(createPlaylistItem(String("/m/ok.mp3"), "two\nlines"));
    list->addItem(createPlaylistItem(String("/m/bad\n/etc/passwd"), "evil"));
    list->addItem(createPlaylistItem(String("/m/folder/"), "folder"));
    getPlaylistFactory().savePlaylist(list, uriOf(m_dir.path / "out.m3u8"));
    // Only the first entry is left. The second fails the line break check on its path, the third
    // is dropped by isWritableLineEntry because its path ends with "/".
    EXPECT_EQ("#EXTM3U\r\n#EXTINF:-1,two lines\r\n/m/ok.mp3\r\n", read("out.m3u8"));
    getPlaylistFactory().savePlaylist(list, uriOf(m_dir.path / "out.pls"));
    // This writer does not apply isWritableLineEntry, so the folder stays. The keys keep the
    // positions in the list, so the third entry is File3 although NumberOfEntries is 2.
    EXPECT_EQ(
        "[playlist]\r\nNumberOfEntries=2\r\nFile1=/m/ok.mp3\r\nTitle1=two lines\r\n"
        "Length1=-1\r\nFile3=/m/folder/\r\nTitle3=folder\r\nLength3=-1\r\nVersion=2\r\n",
        read("out.pls"));
}

TEST_F(PlaylistFiles, PlsTitlesFollowTheirFiles) {
    const std::string folder = folderURI();
    // A title counts only on the line right after its "File" line. "Title1" fits; "Title2" comes
    // after "Length2", so it is ignored, and "Title3" comes before "File3", so the third entry has
    // no title either.
    EXPECT_EQ("One|" + folder + "/1.mp3\n|" + folder + "/2.mp3\n|" + folder + "/3.mp3\n",
              entriesOf(open("a.pls",
                             "[playlist]\nFile1=1.mp3\nTitle1=One\nFile2=2.mp3\n"
                             "Length2=-1\nTitle2=Lost\nTitle3=Early\nFile3=3.mp3\n")));
}

// The message of the error that opening the file raises, or empty when it opens.
std::string openError(const std::function<P<IPlaylist>()>& open) {
    // Only the framework's exceptions are turned into a text. Anything else passes through and
    // fails the calling test.
    try {
        open();
    } catch (const vanto::CException& error) {
        return error.getMessage().toStdString();
    }
    return {};
}

// XML nested far beyond the framework's bound is refused in every XML format, before the
// parser could run out of stack; well-formed lists still open.
TEST_F(PlaylistFiles, XmlNestedTooDeepIsRefused) {
    // Every opened element is closed again, so depth is the only thing wrong with this text. At 3
    // and 4 bytes per tag it comes to 1,400,000 bytes.
    std::string deep;
    for (int i = 0; i < 200000; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 200000; ++i) {
        deep += "</a>";
    }
    // The deep part sits where each format keeps its entries, inside the usual outer elements.
    const std::pair<const char*, std::string> files[] = {
        {"deep.xspf", "<playlist version=\"1\"><trackList>" + deep + "</trackList></playlist>"},
        {"deep.wpl", "<smil><body><seq>" + deep + "</seq></body></smil>"},
        {"deep.xml", "<plist version=\"1.0\"><dict>" + deep + "</dict></plist>"},
    };
    for (const auto& [name, text] : files) {
        const std::string message = openError([&] { return open(name, text); });
        // The message has to name the bound; a general loading error would mean that the document
        // got past the depth check or failed for another reason.
        EXPECT_NE(message.find("nested deeper than 1000 levels"), std::string::npos)
            << name << ": " << message;
    }
}

// A PLS file starts with its [playlist] section: an empty file, random bytes or entries
// without the section are refused with an error that says so.
TEST_F(PlaylistFiles, PlsWithoutItsSectionIsRefused) {
    // A fixed formula gives the same bytes in every run: 17, 148, 28 and so on, because 279 % 251
    // is 28.
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 131 + 17) % 251);
    }
    // No content, only blank lines, binary data, entries without a header, and a header with
    // another name.
    const std::pair<const char*, std::string> refused[] = {
        {"empty.pls", ""},
        {"blank.pls", "\r\n  \r\n"},
        {"noise.pls", noise},
        {"nosection.pls", "File1=1.mp3\nTitle1=One\n"},
        {"othersection.pls", "[list]\nFile1=1.mp3\n"},
    };
    for (const auto& [name, text] : refused) {
        const std::string message = openError([&] { return open(name, text); });
        // Looking for the section's name in the message tells this refusal apart from a plain read
        // error.
        EXPECT_NE(message.find("[playlist]"), std::string::npos) << name << ": " << message;
    }
    const std::string folder = folderURI();
    // Blank lines before the header, blanks around it and a capital letter in it are all accepted.
    EXPECT_EQ("One|" + folder + "/1.mp3\n",
              entriesOf(open("spaced.pls", "\r\n  [Playlist] \r\nFile1=1.mp3\r\nTitle1=One\r\n")));
    // A section without "File" lines is an empty list, not an error.
    EXPECT_TRUE(open("none.pls", "[playlist]\nNumberOfEntries=0\n")->getItems().empty());
}

TEST_F(PlaylistFiles, AllEntriesSkippedStillGivesWellFormedDocuments) {
    const P<IPlaylist> list = getPlaylistFactory().createPlaylist();
    // Both entries have a location, so the list keeps them and it is the writers that leave them
    // out: the first for its scheme, the second for the "/" at its end.
    list->addItem(createPlaylistItem(uri("wpd://device/Music/a.mp3"), "device"));
    list->addItem(createPlaylistItem(uri("file:///m/folder/"), "folder"));
    for (const char* name : {"none.wpl", "none.xspf", "none.xml"}) {
        getPlaylistFactory().savePlaylist(list, uriOf(m_dir.path / name));
        const std::string text = read(name);
        EXPECT_FALSE(text.empty()) << name;
        // Without xmllint only this check is skipped; opening the file below still shows that our
        // own reader accepts it.
        if (tooltest::haveTools({"xmllint"})) {
            EXPECT_EQ(0, tooltest::run("xmllint --noout " +
                                       tooltest::quote((m_dir.path / name).string())))
                << name;
        }
        EXPECT_TRUE(getPlaylistFactory().openPlaylist(uriOf(m_dir.path / name))->getItems().empty())
            << name;
    }
    // The count in a WPL head covers the entries written, not those in the list.
    EXPECT_NE(std::string::npos, read("none.wpl").find("content=\"0\""));
    getPlaylistFactory().savePlaylist(list, uriOf(m_dir.path / "none.m3u"));
    // The list itself is not empty, so the writer does not return early and still puts out its
    // header line.
    EXPECT_EQ("#EXTM3U\r\n", read("none.m3u"));
}

TEST_F(PlaylistFiles, ITunesLibraryExports) {
    // The tracks are listed as 7, 5, 6 but the playlist names them as 5, 6, 7, which shows which
    // order the reader follows. Track 6 has no name, and the locations cover a drive path, a
    // server share and a local path, each behind "localhost".
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>Tracks</key><dict>"
        "<key>7</key><dict><key>Track ID</key><integer>7</integer><key>Name</key>"
        "<string>Seven</string><key>Location</key>"
        "<string>file://localhost/C:/Music/7.mp3</string></dict>"
        "<key>5</key><dict><key>Track ID</key><integer>5</integer><key>Name</key>"
        "<string>Five</string><key>Location</key>"
        "<string>file://localhost//server/share/5.mp3</string></dict>"
        "<key>6</key><dict><key>Track ID</key><integer>6</integer><key>Location</key>"
        "<string>file://localhost/home/u/6.mp3</string></dict>"
        "</dict><key>Playlists</key><array><dict><key>Playlist Items</key><array>"
        "<dict><key>Track ID</key><integer>5</integer></dict>"
        "<dict><key>Track ID</key><integer>6</integer></dict>"
        "<dict><key>Track ID</key><integer>7</integer></dict>"
        "</array></dict></array></dict></plist>\n";
    // The playlist's order wins, the track without a name is dropped, and "localhost" is gone from
    // both locations.
    EXPECT_EQ("Five|file://server/share/5.mp3\nSeven|file:///C:/Music/7.mp3\n",
              entriesOf(open("lib.xml", plist)));
    EXPECT_THROW(open("lib2.XML", plist), vanto::CException);
    // Well-formed XML is not enough: a list of tracks without any playlist raises an error. The
    // next case is cut off before its elements are closed.
    EXPECT_THROW(open("bad.xml", "<plist><dict><key>Tracks</key><dict/></dict></plist>"),
                 vanto::CException);
    EXPECT_THROW(open("broken.xml", "<plist><dict>"), vanto::CException);
    const std::string folder = folderURI();
    // The heading line gives no entry. In the second line the title is in the first column and the
    // path follows 26 tabs, so it is in column 27, where the blanks around it are removed. The
    // last line has too few columns and is skipped.
    EXPECT_EQ(
        "T|file:///srv/t.mp3\n",
        entriesOf(open("lib.txt", "Name\tArtist\n" + std::string("T") + std::string(26, '\t') +
                                      "  /srv/t.mp3 \r\nshort\tline\t\r\n")));

    // An empty name is written as an empty string, so the key keeps a value.
    const P<IPlaylist> list = getPlaylistFactory().createPlaylist();
    list->addItem(createPlaylistItem(String("/srv/a.mp3"), "A"));
    // The whole file name is an extension, so nothing is left in front of the dot to serve as the
    // playlist's name.
    getPlaylistFactory().savePlaylist(list, uriOf(m_dir.path / ".xml"));
    const std::string text = read(".xml");
    EXPECT_NE(std::string::npos,
              text.find("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    // Python's own plist reader has to accept the file. The script passes the result of the
    // comparison to sys.exit, so the status is 0 only when the name is there and empty.
    EXPECT_EQ(0, tooltest::run("/usr/bin/python3 -c \"import plistlib,sys; "
                               "p=plistlib.load(open(sys.argv[1],'rb')); "
                               "sys.exit(p['Playlists'][0]['Name'] != '')\" " +
                               tooltest::quote((m_dir.path / ".xml").string())));
}

TEST(GenreNames, AreTheID3ListWithoutTwoEntries) {
    const std::vector<String> names = getGenreNames();
    // The compared table has 148 names and two are left out, which leaves 146.
    ASSERT_EQ(146u, names.size());
    EXPECT_EQ(String("Blues"), names[0]);
    // These indexes sit around the two gaps. Without entry 109 of the common table, "Satire"
    // follows "Primus" directly, and every later name moves down by one, then by two after the
    // second gap at 133.
    EXPECT_EQ(String("Primus"), names[108]);
    EXPECT_EQ(String("Satire"), names[109]);
    EXPECT_EQ(String("Polsk Punk"), names[132]);
    EXPECT_EQ(String("Synthpop"), names[145]);
    int status = 0;
    const std::string peer = tooltest::capture(
        "/usr/bin/python3 -c \"from mutagen.id3 import TCON; "
        "print('\\n'.join(g for i, g in enumerate(TCON.GENRES[:148]) if i not in (109, 133)))\"",
        &status);
    // The fixed checks above have already run by now; only the comparison with the other table
    // depends on the Python package.
    if (status != 0) {
        GTEST_SKIP() << "mutagen missing";
    }
    std::istringstream lines(peer);
    std::vector<std::string> differences;
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        // Stops before the index passes the end of our list if the other table turns out longer.
        ASSERT_LT(i, names.size());
        if (names[i].toStdString() != line) {
            differences.push_back(names[i].toStdString() + " / " + line);
        }
    }
    // Catches the opposite case, where the other table ended early and the loop compared fewer
    // names.
    EXPECT_EQ(146u, i);
    // The list keeps its own spellings where the common table has since corrected them.
    const std::vector<std::string> expected = {"AlternRock / Alt. Rock",
                                               "Gangsta / Gangsta Rap",
                                               "Psychadelic / Psychedelic",
                                               "Fast Fusion / Fast-Fusion",
                                               "Bebob / Bebop",
                                               "Acapella / A Cappella",
                                               "Trash Metal / Thrash Metal",
                                               "Jpop / JPop"};
    // The differences are collected in list order, so both a new deviation and a silently
    // corrected spelling make this fail.
    EXPECT_EQ(expected, differences);
}

}  // namespace
}  // namespace playlist
