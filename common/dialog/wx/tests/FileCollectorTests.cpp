// The file collector: its results against find's over a real tree and in the order of its
// depth-first walk, extension matching, cancelling, errors of the walk, a second run over its
// own output, the wait's cost while the worker is busy, and the progress dialog's screenshot.
#include <dirent.h>
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dialog/wx/FileCollector.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/tests/MemoryFileSystem.h"

namespace common::dialog::wx {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using vanto::CArray;
using vanto::IURI;
using vanto::P;
using vanto::String;

// Adds no state, only access to protected controls, so that the tests can read the labels and
// press Cancel.
class CTestCollectorDialog : public CFileCollector::CFileCollectorDialog {
public:
    wxButton& cancelButton() { return *m_cancelButton; }
    wxStaticText& countText() { return *m_countText; }
    wxStaticText& folderText() { return *m_folderText; }
};

CTestCollectorDialog& openDialog(CFileCollector& collector) {
    return static_cast<CTestCollectorDialog&>(*collector.getDialog());
}

// ProcessEvent runs the handlers before it returns, so the effects of the click are in place on
// the next line.
void clickButton(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// A temporary folder, removed with everything in it.
class CTempTree {
public:
    CTempTree() {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tw-collector-XXXXXX";
        m_root = ::mkdtemp(pattern);
    }
    ~CTempTree() { fs::remove_all(m_root); }
    const fs::path& root() const { return m_root; }
    // Creates the missing parent folders first, since opening a stream does not, and writes one
    // byte.
    void file(const std::string& relative) {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void folder(const std::string& relative) { fs::create_directories(m_root / relative); }

private:
    fs::path m_root;
};

// The closing slash is what marks the URI as a folder; fileUri builds the same path without it.
P<IURI> folderUri(const fs::path& path) {
    P<IURI> uri = vanto::uriOfNativePath(String::fromUTF8Bytes(path.string() + "/"));
    return uri;
}

P<IURI> fileUri(const fs::path& path) {
    return vanto::uriOfNativePath(String::fromUTF8Bytes(path.string()));
}

// Keeps the array's order, so comparing two results checks the order as well as the contents.
std::vector<std::string> pathsOf(const vanto::IArray& uris) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < uris.getCount(); ++i) {
        out.push_back(
            vanto::nativePathOfURI(*vanto::interfaceCast<IURI>(uris.get(i)), false).toStdString());
    }
    return out;
}

wxArrayString extensionList(std::initializer_list<const char*> items) {
    wxArrayString out;
    for (const char* item : items) {
        out.Add(wxString::FromUTF8(item));
    }
    return out;
}

// The folder's entries in the order the system lists them.
std::vector<std::string> listed(const fs::path& folder) {
    std::vector<std::string> out;
    // The raw listing order is kept on purpose: it is not alphabetical in general, and the order
    // of the walk depends on it.
    DIR* const dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The folder's entries for itself and its parent have to go, or expectedOrder would walk
        // in circles.
        if (name != "." && name != "..") {
            out.push_back(name);
        }
    }
    ::closedir(dir);
    return out;
}

// The walk the collector promises, written out plainly: a stack of folders, the last pushed
// searched first, each folder's files in listing order.
std::vector<std::string> expectedOrder(const fs::path& root, const std::vector<std::string>& exts) {
    // For a folder that lists A, B and c.mp3, the file is taken at once while A and B go on the
    // stack; B is then popped and searched before A.
    std::vector<std::string> out;
    std::vector<fs::path> stack{root};
    while (!stack.empty()) {
        const fs::path folder = stack.back();
        stack.pop_back();
        for (const std::string& name : listed(folder)) {
            const fs::path path = folder / name;
            if (fs::is_directory(path)) {
                stack.push_back(path);
                continue;
            }
            std::string ext = path.extension().string();
            // Only the file's extension is lowered, so the extensions passed in must already be
            // lower case and start with the dot.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (std::find(exts.begin(), exts.end(), ext) != exts.end()) {
                out.push_back(path.string());
            }
        }
    }
    return out;
}

// Gives one entry per output line. A line longer than the buffer would arrive as several entries.
std::vector<std::string> findOutput(const std::string& command) {
    std::vector<std::string> out;
    FILE* const pipe = ::popen(command.c_str(), "r");
    char line[4096];
    while (::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        // Cuts the line end: for "/a" and a newline the last other character is at 1, so the erase
        // starts at 2. A line of nothing but a newline gives npos, and npos + 1 wraps to 0, which
        // empties the text.
        text.erase(text.find_last_not_of('\n') + 1);
        out.push_back(text);
    }
    ::pclose(pipe);
    return out;
}

// The single file is chosen before the folder, yet it must come after everything found in the
// folder. It also has an extension that is not in the list, so the filter applies to the folder's
// contents and not to files picked by hand.
TEST(FileCollector, FindsWhatFindFindsInDepthFirstStackOrderThenTheChosenFiles) {
    CTempTree tree;
    for (const char* path :
         {"music/a.mp3", "music/B.MP3", "music/notes.txt", "music/A/one.Flac", "music/A/x/deep.mp3",
          "music/B/two.mp3", "music/B/cover.jpg", "music/C/none.doc", "music/noext",
          "music/.hidden.mp3", "loose/picked.txt"}) {
        tree.file(path);
    }
    tree.folder("music/empty");
    const fs::path music = tree.root() / "music";

    CFileCollector collector(nullptr, false);
    const auto chosen = vanto::newObject<CArray>();
    chosen->add(fileUri(tree.root() / "loose/picked.txt").get());
    chosen->add(folderUri(music).get());
    const auto out = vanto::newObject<CArray>();
    collector.collect(*chosen, extensionList({".mp3", ".flac"}), *out);

    std::vector<std::string> expected = expectedOrder(music, {".mp3", ".flac"});
    expected.push_back((tree.root() / "loose/picked.txt").string());
    EXPECT_EQ(pathsOf(*out), expected);

    // The last entry is the picked file, which lies outside the folder that find searches.
    std::vector<std::string> found(expected.begin(), expected.end() - 1);
    std::vector<std::string> byFind = findOutput("find '" + music.string() +
                                                 "' -type f \\( -iname '*.mp3' -o -iname "
                                                 "'*.flac' \\)");
    // find lists in an order of its own, so this comparison is about contents only; the order was
    // checked above.
    std::sort(found.begin(), found.end());
    std::sort(byFind.begin(), byFind.end());
    EXPECT_EQ(found, byFind);
    // The six are a.mp3, B.MP3, .hidden.mp3, one.Flac, deep.mp3 and two.mp3. A fixed number keeps
    // the comparison from passing on two empty lists.
    EXPECT_EQ(byFind.size(), 6U);
    EXPECT_FALSE(collector.getDialog()->IsShown());
    // The label counts only what the search found: the output has seven entries, the picked file
    // being the seventh.
    EXPECT_EQ(openDialog(collector).countText().GetLabel(), wxS("6"));
}

// The file system decides whether A or B is listed first, so the expectation is built from the
// actual listing. If A comes first, b.mp3 must lead the result.
TEST(FileCollector, ASubfolderListedLaterIsSearchedFirst) {
    CTempTree tree;
    tree.file("top/A/a.mp3");
    tree.file("top/B/b.mp3");
    const std::vector<std::string> order = listed(tree.root() / "top");
    // Stops the test here, as both entries are indexed below.
    ASSERT_EQ(order.size(), 2U);

    CFileCollector collector(nullptr, false);
    const auto chosen = vanto::newObject<CArray>();
    chosen->add(folderUri(tree.root() / "top").get());
    const auto out = vanto::newObject<CArray>();
    collector.collect(*chosen, extensionList({".mp3"}), *out);
    const std::string lastListed = order[1];
    const std::string firstListed = order[0];
    const std::vector<std::string> expected{
        (tree.root() / "top" / lastListed / (lastListed == "A" ? "a.mp3" : "b.mp3")).string(),
        (tree.root() / "top" / firstListed / (firstListed == "A" ? "a.mp3" : "b.mp3")).string()};
    EXPECT_EQ(pathsOf(*out), expected);
}

TEST(FileCollector, MatchesExtensionsIgnoringCaseAndAnEmptyListTakesEverything) {
    struct Case {
        std::vector<String> extensions;
        const char* name;
        bool accepted;
    };
    // The extension must match as a whole and at the end of the name: neither "song.mp3.txt" nor
    // "song.mp3x" passes, and "mp3" without a dot has no extension. The last two cases go beyond
    // ASCII: case is ignored there too, but an accented letter does not equal the plain one.
    const Case cases[] = {
        {{String(".mp3")}, "song.MP3", true},
        {{String(".mp3")}, "song.mp3", true},
        {{String(".mp3")}, "notes.txt", false},
        {{String(".mp3")}, "mp3", false},
        {{String(".mp3")}, "song.mp3.txt", false},
        {{}, "notes.txt", true},
        {{}, "noext", true},
        {{String(".mp3"), String(".ogg")}, "b.Ogg", true},
        {{String(".mp3")}, "song.mp", false},
        {{String(".mp3")}, "song.mp3x", false},
        {{String(".mp3")}, "song.", false},
        {{String::fromUTF8Bytes(".\xC3\xA9t\xC3\xA9")}, "summer.\xC3\x89T\xC3\x89", true},
        {{String::fromUTF8Bytes(".\xC3\xA9t\xC3\xA9")}, "summer.ETE", false},
    };
    // Each case gets a folder with a single file, so the count can only be 1 or 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempTree tree;
        tree.file(std::string("f/") + c.name);
        const auto search = vanto::newObject<CFileCollectorSearch>(c.extensions);
        const auto folders = vanto::newObject<CArray>();
        folders->add(folderUri(tree.root() / "f").get());
        search->setFolders(*folders);
        // Called directly, without the dialog, so the walk is finished when it returns and its
        // results can be read at once.
        search->walk();
        EXPECT_EQ(search->getFoundCount(), c.accepted ? 1 : 0);
        EXPECT_TRUE(search->getDoneSignal()->isSet());
        EXPECT_FALSE(search->getError());
    }
}

// Runs the same search twice, differing only in the slash of the folder's URI, and expects equal
// paths in equal order.
TEST(FileCollector, AFolderWithoutItsSlashIsSearchedLikeWithIt) {
    CTempTree tree;
    tree.file("f/a.mp3");
    tree.file("f/sub/b.mp3");
    std::vector<std::vector<std::string>> results;
    for (const bool slash : {true, false}) {
        const auto search = vanto::newObject<CFileCollectorSearch>();
        const auto folders = vanto::newObject<CArray>();
        folders->add(slash ? folderUri(tree.root() / "f").get() : fileUri(tree.root() / "f").get());
        search->setFolders(*folders);
        search->walk();
        const auto out = vanto::newObject<CArray>();
        search->appendFound(*out);
        results.push_back(pathsOf(*out));
    }
    // Without this check, two searches that both found nothing would count as equal.
    EXPECT_EQ(results[0].size(), 2U);
    EXPECT_EQ(results[0], results[1]);
}

TEST(FileCollector, FilesOnlyComeBackAsChosenWithoutDialogAndAgainOverItsOwnOutput) {
    CTempTree tree;
    tree.file("d/one.mp3");
    tree.file("d/two.txt");
    tree.file("d/s/three.mp3");
    CFileCollector collector(nullptr, false);

    const auto chosen = vanto::newObject<CArray>();
    chosen->add(fileUri(tree.root() / "d/two.txt").get());
    chosen->add(fileUri(tree.root() / "d/one.mp3").get());
    const auto out = vanto::newObject<CArray>();
    // two.txt stays although the list names only .mp3, and the chosen order is kept. With no
    // folder among the items, no search object is made.
    collector.collect(*chosen, extensionList({".mp3"}), *out);
    EXPECT_EQ(pathsOf(*out), pathsOf(*chosen));
    EXPECT_FALSE(collector.getDialog()->IsShown());
    EXPECT_FALSE(openDialog(collector).getSearch());

    // Expanding a folder once, then handing the result back, changes nothing and searches
    // nothing again: the output holds no folders.
    const auto folderChosen = vanto::newObject<CArray>();
    folderChosen->add(folderUri(tree.root() / "d").get());
    const auto first = vanto::newObject<CArray>();
    collector.collect(*folderChosen, extensionList({".mp3"}), *first);
    // one.mp3 and s/three.mp3; two.txt is now filtered, because it was found through the folder
    // and not picked.
    ASSERT_EQ(first->getCount(), 2);
    // Holding the first search keeps it alive, so the pointer comparison at the end cannot be
    // fooled by a new search at the same address.
    const P<CFileCollectorSearch> firstSearch = openDialog(collector).getSearch();
    const auto second = vanto::newObject<CArray>();
    collector.collect(*first, extensionList({".mp3"}), *second);
    EXPECT_EQ(pathsOf(*second), pathsOf(*first));
    EXPECT_EQ(openDialog(collector).getSearch(), firstSearch);
}

// A file system in memory whose folder listings can be held up or made to fail.
class CGatedFileSystem : public vanto::testing::CMemoryFileSystem {
public:
    CGatedFileSystem() : CMemoryFileSystem("gated", "gated") {}
    using CMemoryFileSystem::createFolderContentsCursor;
    P<vanto::IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                           const String& filter) override {
        // Set before the wait, so a test can tell that the worker has arrived here while it is
        // still held.
        entered = true;
        // Holds the calling thread until a test sets the gate. A test that does not want to hold
        // it must set the gate before collecting.
        gate->waitFor(-1);
        // Looked at after the gate, so a listing that is to fail needs the gate set as well.
        if (fail) {
            throw vanto::CError(String("The folder cannot be read."));
        }
        return CMemoryFileSystem::createFolderContentsCursor(folder, filter);
    }
    P<vanto::ISignal> gate = vanto::createSignal();
    // Atomic because the worker writes it while the GUI thread reads it.
    std::atomic<bool> entered{false};
    // A plain bool will do, as it is set before the search starts and not changed during it.
    bool fail = false;
};

class FileCollectorGated : public ::testing::Test {
protected:
    void SetUp() override {
        m_fs->putFile("/media/song.mp3", "x");
        m_fs->putFile("/media/clip.txt", "x");
        vanto::getFileSystemManager()->addFileSystem(m_fs.get());
    }
    void TearDown() override { vanto::getFileSystemManager()->removeFileSystem(m_fs.get()); }

    P<CGatedFileSystem> m_fs = vanto::newObject<CGatedFileSystem>();
};

// Processor time of the calling thread alone: the worker's use does not count, and a sleeping
// thread adds next to nothing.
double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The timer can fire only if collect handles events while it waits. A wait that blocked the GUI
// thread would leave the gate shut and the worker held.
TEST_F(FileCollectorGated, TheWaitSleepsInTheEventLoopWhileTheWorkerIsHeld) {
    CFileCollector collector(nullptr, false);
    const auto chosen = vanto::newObject<CArray>();
    chosen->add(m_fs->uri("/media/").get());
    const auto began = std::chrono::steady_clock::now();
    const double cpuBefore = threadCpuSeconds();
    double cpuUsed = -1;
    // Starts at 0, so the lower bound below fails if the timer never ran; cpuUsed alone would pass
    // with its -1.
    double wallHeld = 0;
    // The worker stays in the listing until the timer fires inside the collector's wait.
    wxTimer release;
    release.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Both values are taken before the gate opens, so they cover the wait and not the end of
        // the search.
        cpuUsed = threadCpuSeconds() - cpuBefore;
        wallHeld = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        m_fs->gate->set();
    });
    release.StartOnce(600);
    const auto out = vanto::newObject<CArray>();
    collector.collect(*chosen, extensionList({".mp3"}), *out);
    EXPECT_TRUE(m_fs->entered);
    ASSERT_GE(wallHeld, 0.5);
    // A quarter of the time held: for 0.6 s that is less than 0.15 s of processor time, where a
    // polling loop would use nearly all of it.
    EXPECT_LT(cpuUsed, wallHeld * 0.25) << "the GUI thread kept the processor busy";
    ASSERT_EQ(out->getCount(), 1);
    EXPECT_EQ(vanto::interfaceCast<IURI>(out->get(0))->getPath().toStdString(), "/media/song.mp3");
}

TEST_F(FileCollectorGated, CancelDuringTheWalkGivesNothing) {
    m_fs->putFile("/media/sub/later.mp3", "x");
    CFileCollector collector(nullptr, false);
    const auto chosen = vanto::newObject<CArray>();
    // Picked by hand and so not dependent on the search, yet a cancelled run must not return it
    // either.
    chosen->add(m_fs->uri("/picked.mp3").get());
    chosen->add(m_fs->uri("/media/").get());
    // Cancel is clicked while the worker is inside the first folder; the subfolder it found
    // there is never searched.
    wxTimer click;
    click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        EXPECT_TRUE(m_fs->entered);
        // The click has to come before the gate opens; the other way round the worker could finish
        // its walk before it was cancelled.
        clickButton(openDialog(collector).cancelButton());
        m_fs->gate->set();
    });
    click.StartOnce(300);
    const auto out = vanto::newObject<CArray>();
    // Left over from before the call: the array must be empty after a cancel, not just without new
    // entries.
    out->add(m_fs->uri("/stale.mp3").get());
    collector.collect(*chosen, extensionList({".mp3"}), *out);
    EXPECT_EQ(out->getCount(), 0);
    const P<CFileCollectorSearch> search = openDialog(collector).getSearch();
    EXPECT_TRUE(search->getCancelSignal()->isSet());
    // A cancelled walk also reports that it is done, next to the cancel signal that stays set.
    EXPECT_TRUE(search->getDoneSignal()->isSet());
    EXPECT_FALSE(collector.getDialog()->IsShown());
}

// The listing throws on the worker, and the same message must reach the caller of collect on the
// GUI thread.
TEST_F(FileCollectorGated, AnErrorOfTheWalkComesOutOfCollect) {
    m_fs->fail = true;
    // Opened in advance, as no timer in this test would do it later.
    m_fs->gate->set();
    CFileCollector collector(nullptr, false);
    const auto chosen = vanto::newObject<CArray>();
    chosen->add(m_fs->uri("/media/").get());
    const auto out = vanto::newObject<CArray>();
    try {
        collector.collect(*chosen, extensionList({".mp3"}), *out);
        // Records a failure without throwing, so the handler below cannot swallow it.
        ADD_FAILURE() << "collect returned";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "The folder cannot be read.");
    }
    EXPECT_EQ(out->getCount(), 0);
}

TEST(FileCollector, ShowsTheFolderAndTheCountWhileSearching) {
    CTempTree tree;
    for (int i = 0; i < 12; ++i) {
        tree.file("Music/Albums/track" + std::to_string(i) + ".mp3");
    }
    // This test does not use the fixture, so it registers the file system and removes it at the
    // end by itself.
    auto gated = vanto::newObject<CGatedFileSystem>();
    gated->putFile("/Music/Albums/Live/song.mp3", "x");
    vanto::getFileSystemManager()->addFileSystem(gated.get());
    auto* const parent =
        new wxFrame(nullptr, wxID_ANY, wxS("Movie editor"), wxDefaultPosition, wxSize(900, 600));
    parent->Show();
    {
        // The inner block destroys the collector and the skin's traverser before the parent window
        // goes.
        CFileCollector collector(parent, false);
        auto traverser = skinWindow(*collector.getDialog());
        const auto chosen = vanto::newObject<CArray>();
        chosen->add(gated->uri("/Music/Albums/Live/").get());
        // Chosen last and therefore searched first, as the folders are taken from a stack. That is
        // why its 12 files are already counted while the worker is held in the other folder.
        chosen->add(folderUri(tree.root() / "Music").get());
        // By then the local folder is searched and the worker waits in the held one.
        bool shot = false;
        wxTimer shoot;
        shoot.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            EXPECT_TRUE(gated->entered);
            // Handles pending events first, so the labels are up to date before they are read.
            gt::yieldToEvents();
            EXPECT_EQ(openDialog(collector).countText().GetLabel(), wxS("12"));
            EXPECT_EQ(openDialog(collector).folderText().GetLabel(), wxS("/Music/Albums/Live/"));
            screenshot(*collector.getDialog(), "file-collector");
            shot = true;
            gated->gate->set();
        });
        shoot.StartOnce(500);
        const auto out = vanto::newObject<CArray>();
        collector.collect(*chosen, extensionList({".mp3"}), *out);
        // The checks inside the handler mean nothing if it never ran; this flag shows that it did.
        EXPECT_TRUE(shot);
        // The 12 local tracks plus the one song from the held folder.
        EXPECT_EQ(out->getCount(), 13);
    }
    vanto::getFileSystemManager()->removeFileSystem(gated.get());
    parent->Destroy();
    gt::yieldToEvents();
}

}  // namespace
}  // namespace common::dialog::wx
