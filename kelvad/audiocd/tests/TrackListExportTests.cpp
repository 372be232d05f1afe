/*
 * Checks the export of a playlist to a CSV text file, from the quoting of one field to the file as
 * a whole. A helper owns a temporary folder, runs the export into it and gives the result back
 * either as raw bytes or as rows parsed by Python's csv module. Reading with an independent parser
 * shows that the quoting holds for other programs and not merely for the code that wrote it. The
 * rows can only be read after a write.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/TrackListExport.h"
#include "vanto/core/URI.h"

using namespace playlistpage;
namespace stdfs = std::filesystem;

namespace {

class CPlainPlaylist : public CPlaylist {
public:
    CPlainPlaylist() : CPlaylist(false) {}
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t) override { return nullptr; }
    // Appends one entry with its length in milliseconds; the artist stays unset, and a test that
    // needs one sets it afterwards.
    void add(const std::u16string& title, std::int32_t ms, const std::u16string& source) {
        CEntry entry;
        entry.SetTitle(title);
        entry.SetLength(ms);
        entry.SetSource(source);
        InsertEntry(entry, -1);
    }
};

// Goes through the library's string conversion, so characters beyond ASCII such as the é in Café
// become proper UTF-8.
std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

struct SExportFile {
    SExportFile() {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Within one program the destructor clears it before the next test.
        folder = stdfs::temp_directory_path() / ("tw-tracklist-" + std::to_string(::getpid()));
        stdfs::create_directories(folder);
        path = folder / "tracks.txt";
    }
    ~SExportFile() {
        std::error_code ignored;
        // The error code keeps this from throwing on a file system error, which in a destructor
        // would end the program.
        stdfs::remove_all(folder, ignored);
    }
    void write(const CPlaylist& playlist, bool artist = false) {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromParts(uri, vanto::String("file"),
                               vanto::String::fromUTF8Bytes(path.string()), vanto::String(""),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null));
        exportTrackList(*uri, playlist, artist, [](const std::u16string& locator) {
            return locator.substr(std::u16string(u"file://").size());
        });
    }
    std::string bytes() const {
        // Binary mode hands over the byte order mark and line ends exactly as they were written.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The rows as Python's csv reader reads them, one line per row, fields joined by "|".
    std::string pythonRows() const {
        // The utf-8-sig encoding drops the byte order mark, which would otherwise stick to the
        // first header field. The empty newline setting leaves line ends to the csv reader, as
        // that module requires.
        const std::string command =
            "/usr/bin/python3 -c \"import csv,sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
            "    for row in csv.reader(f): print('|'.join(row).replace('\\n', '<LF>'))\" '" +
            path.string() + "'";
        std::string out;
        // If the pipe cannot be opened the result stays empty, and the comparison in the test
        // fails.
        if (FILE* const pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            // A line longer than the buffer arrives in pieces of up to 511 characters, which the
            // appending joins again.
            while (std::fgets(buffer, sizeof buffer, pipe)) {
                out += buffer;
            }
            ::pclose(pipe);
        }
        return out;
    }
    stdfs::path folder;
    stdfs::path path;
};

TEST(TrackListExport, FieldsAreQuotedOnlyWhenTheyMustBe) {
    // A comma, a quote or a line feed brings on the quotes, and inner quotes are doubled: say "hi"
    // becomes "say ""hi""". An empty field stays empty, without quotes.
    const struct {
        const char16_t* field;
        const char16_t* written;
    } cases[] = {
        {u"plain", u"plain"},
        {u"B, live", u"\"B, live\""},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\""},
        {u"two\nlines", u"\"two\nlines\""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.field), c.written) << utf8(c.field);
    }
}

TEST(TrackListExport, PythonReadsTheListBack) {
    CPlainPlaylist playlist;
    // 185900 ms is 185 full seconds, written as 03:05; the remaining 900 ms are dropped.
    playlist.add(u"A", 185'900, u"/music/a.mp3");
    // This source has both the scheme to be cut and a comma with quotes, so the path column has to
    // be converted first and then quoted.
    playlist.add(u"B, live", 61'000, u"file:///music/b, \"best\".mp3");
    playlist.add(u"Caf\u00e9 \"Nuit\"", 179'600, u"/music/c.flac");
    SExportFile file;
    file.write(playlist);
    const std::string bytes = file.bytes();
    // The file must hold at least the three bytes of the mark before they are compared.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The text between the mark and the first line feed is compared whole, so a carriage return
    // before the line feed would fail here.
    EXPECT_EQ(bytes.substr(3, bytes.find('\n') - 3), "Track,Title,Length,File Path");
    // The export truncates the seconds: 179.6 s is 02:59 here.
    EXPECT_EQ(file.pythonRows(),
              "Track|Title|Length|File Path\n"
              "01|A|03:05|/music/a.mp3\n"
              "02|B, live|01:01|/music/b, \"best\".mp3\n"
              "03|Caf\xC3\xA9 \"Nuit\"|02:59|/music/c.flac\n");
}

TEST(TrackListExport, EmptyListGivesTheHeaderAndArtistColumnWhenShown) {
    CPlainPlaylist playlist;
    SExportFile file;
    file.write(playlist);
    EXPECT_EQ(file.pythonRows(), "Track|Title|Length|File Path\n");
    playlist.add(u"T", 1000, u"/x.wav");
    // The comma in the artist shows that this column is quoted too: the reader must give it back
    // as one field.
    playlist.GetEntry(0).SetArtist(u"Me, Myself");
    // Writes to the same path again. The expected text has one header and one row, so the earlier
    // content must be replaced, not added to.
    file.write(playlist, true);
    EXPECT_EQ(file.pythonRows(),
              "Track|Artist|Title|Length|File Path\n01|Me, Myself|T|00:01|/x.wav\n");
}

TEST(TrackListExport, AFileThatCannotBeMadeRaises) {
    CPlainPlaylist playlist;
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromParts(
        uri, vanto::String("file"), vanto::String("/nonexistent-folder-tw/sub/tracks.txt"),
        vanto::String(""), vanto::String(vanto::null), vanto::String(vanto::null),
        vanto::String(vanto::null), vanto::String(vanto::null));
    // The list has no rows, so no source needs converting and an empty function is enough. The
    // folder does not exist, and the export has to raise instead of returning quietly.
    EXPECT_ANY_THROW(exportTrackList(*uri, playlist, false, {}));
}

}  // namespace
