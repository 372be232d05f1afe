// The rip road as a user travels it: the start page's "Rip Audio CD", the insert page with
// the audio CD of a CUE/BIN image in a fake drive, the select-tracks page with its titles from
// a local CD database (one track unticked, one renamed, Capitalization), the options page
// (FLAC into a folder of the test's own, with an album folder), and the ripping page to its
// end. What was ripped is read with the outside tools: flac, metaflac.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include "kelvad/app/RipSettingsHost.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/editlist/InPlaceEdit.h"
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"
#include "kelvad/rip/pages/RipOptionsLayout.h"
#include "kelvad/rip/pages/RipOptionsPage.h"
#include "kelvad/rip/pages/RipPages.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/rip/pages/RipStatusPage.h"
#include "kelvad/rip/tests/RipFileBytes.h"
#include "kelvad/rip/tests/support/CddbTestServer.h"
#include "kelvad/status/tests/StoredSettings.h"
#include "kuv2/writers/tests/WriterTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace stdfs = std::filesystem;
using riptest::readBytes;
using statusflowtest::quoted;
using statusflowtest::runCommand;
using vanto::gui::win32::testing::yieldToEvents;

// Runs the whole wizard in one test and compares the ripped files with the sound that went in.
// writeCueBin puts generated sound and its cue sheet on disk, and readCueBin turns them back into
// track starts, lengths and bytes. That one image fills the fake drive and is also the reference
// for the decoded FLAC files. CRipRoadFlow adds the steps of these pages to the shared flow, whose
// app, window and drives last from page to page. The disc and the database's address must be in
// place before the select-tracks page opens, because the lookup runs there.
constexpr std::size_t kFrameBytes = 2352;
constexpr auto kAudioSlot = pelk2::testsupport::kEmptyDrive;

std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

// An audio CD image as a CUE/BIN pair: tracks of the lengths (CD frames) of music-like sound,
// each its own, one after the other in the BIN file.
void writeCueBin(const stdfs::path& cue, const std::vector<std::uint32_t>& lengths) {
    const stdfs::path bin = stdfs::path(cue).replace_extension(".bin");
    std::ofstream image(bin, std::ios::binary | std::ios::trunc);
    std::ofstream sheet(cue, std::ios::binary | std::ios::trunc);
    sheet << "FILE \"" << bin.filename().string() << "\" BINARY\r\n";
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // A CD frame is 1/75 second, so it holds 44100 / 75 = 588 stereo samples, and 588 * 2
        // channels * 2 bytes = 2352 bytes, which is kFrameBytes. The last argument changes with
        // the track, to give each one different sound.
        const std::vector<std::int16_t> pcm =
            writertest::musicPcm(44100, 2, lengths[i] * 588, static_cast<std::uint32_t>(i + 7));
        image.write(reinterpret_cast<const char*>(pcm.data()),
                    static_cast<std::streamsize>(pcm.size() * 2));
        char line[64];
        // INDEX times are minutes:seconds:frames from the start of the BIN, not of the track. For
        // kLengths the starts are 0, 225, 413 and 713; 413 is 5 whole seconds and 38 frames,
        // written 00:05:38.
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\r\n    INDEX 01 %02u:%02u:%02u\r\n",
                      i + 1, start / 75 / 60, start / 75 % 60, start % 75);
        sheet << line;
        start += lengths[i];
    }
}

// The image read back from its cue sheet: the track starts of the INDEX 01 lines and the BIN's
// bytes.
struct SCueBinImage {
    // Both vectors run in parallel, one entry a track, and count CD frames, not bytes. TrackBytes
    // scales them: index 2 of kLengths starts at byte 413 * 2352 = 971376 and is 300 * 2352 =
    // 705600 bytes long. Its index is zero-based and must be below the number of tracks.
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> lengths;
    std::string bin;

    std::string TrackBytes(std::size_t index) const {
        return bin.substr(starts[index] * kFrameBytes, lengths[index] * kFrameBytes);
    }
};

SCueBinImage readCueBin(const stdfs::path& cue) {
    SCueBinImage image;
    std::istringstream lines(readBytes(cue));
    for (std::string line; std::getline(lines, line);) {
        unsigned minutes = 0;
        unsigned seconds = 0;
        unsigned frames = 0;
        // The offset 9 below is the length of "INDEX 01 " with its last space. FILE and TRACK
        // lines are passed over, and a time counts only when all three numbers were read. The \r
        // that getline leaves at the end does not disturb sscanf.
        const std::size_t at = line.find("INDEX 01 ");
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at + 9, "%u:%u:%u", &minutes, &seconds, &frames) == 3) {
            image.starts.push_back((minutes * 60 + seconds) * 75 + frames);
        }
    }
    image.bin = readBytes(stdfs::path(cue).replace_extension(".bin"));
    const auto blocks = static_cast<std::uint32_t>(image.bin.size() / kFrameBytes);
    for (std::size_t i = 0; i < image.starts.size(); ++i) {
        // The sheet holds no lengths, so a track runs to the next start and the last one to the
        // end of the BIN: with 863 blocks in all, the fourth track gets 863 - 713 = 150.
        const std::uint32_t end = i + 1 < image.starts.size() ? image.starts[i + 1] : blocks;
        image.lengths.push_back(end - image.starts[i]);
    }
    return image;
}

// The CD database's answer for the disc: one exact match, titles in any case.
const char* const kDatabase =
    R"({"query": {"status": 200, "body": "200 folk 1f0a9004 harbour band / lanterns at DUSK\r\n"},
        "read": {"status": 200, "body": "210 folk 1f0a9004\r\nDTITLE=harbour band / lanterns at DUSK\r\nDYEAR=2019\r\nDGENRE=Folk\r\nTTITLE0=low tide\r\nTTITLE1=the pier\r\nTTITLE2=gulls\r\nTTITLE3=night FERRY\r\n.\r\n"}})";

class CRipRoadFlow : public roadtest::CRoadFlow {
public:
    CRipRoadFlow() {
        m_shotPrefix = "rip-road";
        InstallRipPages(*app);
    }
    // A derived destructor runs before the base's members go, so the pages are cleared while the
    // app and the drives still exist.
    ~CRipRoadFlow() { window->ClearPages(); }
    CRipRoadFlow(const CRipRoadFlow&) = delete;
    CRipRoadFlow& operator=(const CRipRoadFlow&) = delete;

    // The image's audio CD in the empty drive.
    void insertImage(const SCueBinImage& image) {
        auto& drive = drives.drive(kAudioSlot);
        drive.insertDisc(platform::scsi::fake::FakeDisc::audioCd(image.lengths));
        drive.writeRawBlocks(0, std::span(reinterpret_cast<const std::uint8_t*>(image.bin.data()),
                                          image.bin.size()));
    }

    void useDatabase(int port) {
        // The address goes into the app's settings, so it has to be written before the lookup
        // begins. The test reads the port back from the stored settings at the end.
        CAppRipSettingsHost settings(*app);
        settings.WriteProfileString(CAppFreeDBLookupHost::kSection, CAppFreeDBLookupHost::kHostKey,
                                    u"127.0.0.1");
        settings.WriteProfileInt(CAppFreeDBLookupHost::kSection, CAppFreeDBLookupHost::kPortKey,
                                 port);
    }

    static void press(CRipSelectTracksPage& page, int id) {
        // A user could not press a hidden or disabled button, so that case fails here and no click
        // is sent. A failed ASSERT leaves only this function, not the test that called it.
        wxWindow* const button = page.GetControl(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsShown() && button->IsEnabled()) << id;
        insertpagestest::click(*button);
        yieldToEvents();
    }

    static std::vector<std::string> titles(const CRipSelectTracksPage& page) {
        std::vector<std::string> all;
        for (const auto& row : page.GetRowTexts()) {
            all.push_back(utf8(row.at(1)));
        }
        return all;
    }

    // Renames the row's title as the user does: Rename, then typing into the cell's editor
    // and Enter.
    void rename(CRipSelectTracksPage& page, long row, const std::string& title) {
        page.SelectRow(row);
        press(page, selecttracksids::kRename);
        CInPlaceEdit* editor = nullptr;
        // The editor is a child of the list that appears once renaming begins, so the children are
        // searched again at each poll. Waiting for the focus matters because simulated keys go to
        // whichever window has it.
        waitUpTo(3000, [&] {
            for (wxWindow* const child : page.GetList()->GetChildren()) {
                if ((editor = dynamic_cast<CInPlaceEdit*>(child)) != nullptr) {
                    break;
                }
            }
            return editor && editor->HasFocus();
        });
        ASSERT_NE(editor, nullptr) << "no editor after Rename";
        const vanto::gui::win32::testing::CInputLock input;
        wxUIActionSimulator typing;
        yieldToEvents();
        typing.Text(title.c_str());
        typing.Char(WXK_RETURN);
        // The cell must equal the new title as a whole, so typing that was merely added to the old
        // "gulls" would not end the wait. A timeout is not reported here; the comparison after
        // Capitalization shows it.
        waitUpTo(3000, [&] { return titles(page).at(static_cast<std::size_t>(row)) == title; });
    }

    static void chooseFormat(CRipOptionsPage& page, const std::string& label) {
        wxChoice& list = page.GetFormatList();
        const int index = list.FindString(wxString::FromUTF8(label));
        ASSERT_NE(index, wxNOT_FOUND) << label;
        insertpagestest::chooseEntry(list, index);
        yieldToEvents();
    }
};

// Tracks of 3, 2.5, 4 and 2 seconds.
const std::vector<std::uint32_t> kLengths = {225, 188, 300, 150};

TEST(RipRoad, FromTheStartPageToFlacFilesTaggedFromTheCdDatabase) {
    if (runCommand("flac --version").status != 0 || runCommand("metaflac --version").status != 0) {
        GTEST_SKIP() << "flac and metaflac are needed to read what was ripped";
    }
    // Declared before the flow and so destroyed after it: the server is still there for as long as
    // a page exists that could ask it.
    riptest::CCddbTestServer database;
    database.SetScenario(kDatabase);
    CRipRoadFlow flow;
    const stdfs::path cue = flow.folder / "image" / "harbour.cue";
    stdfs::create_directories(cue.parent_path());
    writeCueBin(cue, kLengths);
    const SCueBinImage image = readCueBin(cue);
    ASSERT_EQ(image.lengths, kLengths);
    flow.insertImage(image);

    ASSERT_TRUE(flow.clickStartEntry("Music", "Rip Audio CD"));
    ASSERT_TRUE(flow.waitUpTo(5000, [&] { return flow.current<CInsertPage>() != nullptr; }))
        << flow.allMessages();
    ASSERT_EQ(flow.app->GetProjectType(), 17);
    flow.useDatabase(database.Port());
    ASSERT_EQ(flow.chooseDrive(kAudioSlot), kStateAccepted) << flow.allMessages();
    flow.shoot("rip-road-insert");

    // Select tracks: the database's titles, one track left out, one renamed, all capitalised.
    ASSERT_TRUE(flow.next());
    auto* const tracks = flow.waitForPage<CRipSelectTracksPage>();
    ASSERT_NE(tracks, nullptr) << flow.allMessages();
    ASSERT_TRUE(
        flow.waitUpTo(20000, [&] { return !tracks->IsLookingUp() && flow.window->IsEnabled(); }));
    ASSERT_EQ(database.Requests().size(), 2u) << "one query, one read";
    EXPECT_EQ(CRipRoadFlow::titles(*tracks),
              (std::vector<std::string>{"low tide", "the pier", "gulls", "night FERRY"}));
    tracks->GetList()->CheckItem(1, false);
    yieldToEvents();
    flow.rename(*tracks, 2, "harbour lights");
    CRipRoadFlow::press(*tracks, selecttracksids::kCapitalization);
    // The button works on the unticked row too, and it lowers letters as well as raising them:
    // "night FERRY" becomes "Night Ferry".
    EXPECT_EQ(CRipRoadFlow::titles(*tracks),
              (std::vector<std::string>{"Low Tide", "The Pier", "Harbour Lights", "Night Ferry"}));
    EXPECT_EQ(tracks->GetRowChecks(), (std::vector<bool>{true, false, true, true}));
    flow.shoot("rip-road-select-tracks");

    // Options: FLAC into the test's folder, the album as a folder.
    ASSERT_TRUE(flow.next());
    auto* const options = flow.waitForPage<CRipOptionsPage>();
    ASSERT_NE(options, nullptr) << flow.allMessages();
    CRipRoadFlow::chooseFormat(*options, "FLAC (Free Lossless Audio Codec)");
    const stdfs::path out = flow.folder / "ripped";
    stdfs::create_directories(out);
    options->GetPathField().SetValue(wxString::FromUTF8(out.string() + "/"));
    flow.check(options->GetNamingBox(ripoptionids::kFolderAlbum), true);
    flow.check(options->GetNamingBox(ripoptionids::kTrackNumber), true);
    flow.shoot("rip-road-options");
    EXPECT_EQ(flow.caption(wizard::kNext).ToStdString(wxConvUTF8), "&Rip >");

    // Rip, to the end.
    ASSERT_TRUE(flow.next());
    auto* const status = flow.waitForPage<CRipStatusPage>();
    ASSERT_NE(status, nullptr) << flow.allMessages();
    // IsFinished says that ripping has ended, not that it went well, so IsFailed is asked
    // separately below.
    ASSERT_TRUE(flow.waitUpTo(60000, [&] { return status->IsFinished(); }));
    flow.shoot("rip-road-done");
    ASSERT_FALSE(status->IsFailed()) << utf8(status->GetErrorText()) << flow.allMessages();

    // Leaving the options page stored them: FLAC (3) in CD quality, the database's port.
    const std::map<std::string, std::int32_t> format =
        statusflowtest::storedProfileInts("Rip AudioCD", "OutFormat");
    EXPECT_EQ(format.count("FileType") ? format.at("FileType") : -1, 3);
    EXPECT_EQ(format.count("SampleRate") ? format.at("SampleRate") : -1, 44100);
    EXPECT_EQ(format.count("Channels") ? format.at("Channels") : -1, 2);
    const std::map<std::string, std::int32_t> lookup =
        statusflowtest::storedProfileInts("Rip AudioCD", "FreeDB");
    EXPECT_EQ(lookup.count("ServerPort") ? lookup.at("ServerPort") : -1, database.Port());

    // The files: in the album's folder, named by number and title; the unticked track none.
    const stdfs::path album = out / "Lanterns At Dusk";
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(album)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted before they are compared. The
    // numbers are those of the tracks on the disc: leaving out track 2 gives 01, 03 and 04, not 01
    // to 03.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"01 Low Tide.flac", "03 Harbour Lights.flac",
                                               "04 Night Ferry.flac"}));

    struct SExpected {
        std::string file;
        std::size_t track;
        std::string title;
    };
    for (const SExpected& expected : {SExpected{"01 Low Tide.flac", 0, "Low Tide"},
                                      SExpected{"03 Harbour Lights.flac", 2, "Harbour Lights"},
                                      SExpected{"04 Night Ferry.flac", 3, "Night Ferry"}}) {
        SCOPED_TRACE(expected.file);
        const stdfs::path file = album / expected.file;
        // flac -t decodes the whole file and checks it against the MD5 sum stored in it. This
        // tells a damaged stream apart from an intact one that holds the wrong sound, which the
        // comparison below finds.
        const auto tested = runCommand("flac -s -t " + quoted(file));
        EXPECT_EQ(tested.status, 0) << tested.output;
        const stdfs::path pcm = flow.folder / (expected.file + ".raw");
        // Raw output has no header, so the decoded file is nothing but samples. Signed
        // little-endian is the form of the BIN, which lets the two be compared byte for byte.
        const auto decoded = runCommand(
            "flac -s -d -f --force-raw-format --endian=little "
            "--sign=signed -o " +
            quoted(pcm) + " " + quoted(file));
        ASSERT_EQ(decoded.status, 0) << decoded.output;
        // The strings are compared with == inside EXPECT_TRUE because EXPECT_EQ would print both
        // of them on a difference, here hundreds of thousands of bytes.
        EXPECT_TRUE(readBytes(pcm) == image.TrackBytes(expected.track))
            << "the sound differs from the image's track " << expected.track + 1;
        const auto listed =
            runCommand("metaflac --list --block-type=VORBIS_COMMENT " + quoted(file));
        ASSERT_EQ(listed.status, 0) << listed.output;
        // The list's type is deduced, which needs elements of one type, hence std::string around
        // the plain literals. The search is for a substring, and "TRACKNUMBER=1" does not occur in
        // "TRACKNUMBER=01", so the tag must carry the number without the zero that the file name
        // has.
        for (const std::string& comment :
             {"TITLE=" + expected.title, std::string("ARTIST=Harbour Band"),
              std::string("ALBUM=Lanterns At Dusk"),
              "TRACKNUMBER=" + std::to_string(expected.track + 1)}) {
            EXPECT_NE(listed.output.find(comment), std::string::npos) << comment << " not in\n"
                                                                      << listed.output;
        }
    }
}

}  // namespace
