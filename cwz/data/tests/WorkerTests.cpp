// The car wizard's workers: the copy onto a stick (a folder here), the analysis of what a
// stick holds and the converter's reports.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "cwz/data/AudioConverter.h"
#include "cwz/data/CopyToUsbThread.h"
#include "cwz/data/UsbAnalyzer.h"
#include "cwz/data/tests/ModelSupport.h"
#include "vanto/win32/tests/VolumeFormatTestBed.h"

namespace cwz::data {
namespace {

namespace fs = std::filesystem;

// Records the states; answers the clearing question as told.
class CRecordingListener : public ICopyToUsbListener {
public:
    // The answer is fixed for the listener's lifetime, so every clearing question in one test gets
    // the same reply.
    explicit CRecordingListener(bool allowFormat) : m_allow(allowFormat) {}
    void onCopyStateChanged(std::int16_t state, const vanto::String* text,
                            std::int32_t copiedFiles) override {
        // Reports can arrive on the copy's own thread while the test sits in waitForEnd, so both
        // sides take m_lock before touching the vectors.
        const std::lock_guard lock(m_lock);
        states.push_back(state);
        counts.push_back(copiedFiles);
        // A report may come without a text. lastText then keeps the text of an earlier report, so
        // it need not belong to the last state.
        if (text != nullptr) {
            lastText = text->toStdString();
        }
        m_changed.notify_all();
    }
    bool confirmFormat(const vanto::String&) override {
        // Counted before the answer, so a refused question counts too. m_lock is not taken here,
        // which is why questions is atomic.
        ++questions;
        return m_allow;
    }
    void waitForEnd() {
        std::unique_lock lock(m_lock);
        // Only the last state is looked at. The condition is tested before sleeping, so a copy
        // that ended before this call returns at once. There is no time limit: the wait lasts
        // until done, failed or cancelled is reported.
        m_changed.wait(lock, [this] {
            return !states.empty() && (states.back() == kCopyDone || states.back() == kCopyFailed ||
                                       states.back() == kCopyCancelled);
        });
    }

    // states and counts grow by one entry per report, so equal indexes belong to the same report.
    // The tests read them without the lock and therefore only after waitForEnd and stop.
    std::vector<std::int16_t> states;
    std::vector<std::int32_t> counts;
    std::string lastText;
    std::atomic<int> questions{0};

private:
    bool m_allow;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// An empty folder needs no consent: kCopyFormatting is still reported, but no question is asked.
TEST(CopyToUsbThreadTest, CopiesFilesBeforeFoldersOntoAnEmptyStick) {
    TemporaryFolder folder;
    const fs::path stick = folder.path() / "stick";
    fs::create_directories(stick);
    CCopyToUsbThread thread;
    CRecordingListener listener(true);
    thread.addListener(&listener);
    // The target has a trailing slash here and none in the next tests; both forms have to work.
    thread.start(vanto::String::fromUTF8Bytes(stick.string() + "/"), vanto::String(u"MY MUSIC"),
                 makeTree(folder.path()), folder.path() / "temp");
    listener.waitForEnd();
    // The listener was declared after the thread and is destroyed before it, so the thread is
    // stopped while the listener still exists.
    thread.stop();
    EXPECT_EQ(listener.states,
              (std::vector<std::int16_t>{kCopyChecking, kCopyFormatting, kCopyCopying, kCopyDone}));
    // The last report carries the total: a.mp3, c.mp3, Live/b.mp3 and the playlist All.m3u make 4.
    // Folders are not counted.
    EXPECT_EQ(listener.counts.back(), 4);
    EXPECT_EQ(listener.questions.load(), 0);
    EXPECT_EQ(readText(stick / "a.mp3"), std::string(100, 'a'));
    EXPECT_EQ(readText(stick / "Live" / "b.mp3"), std::string(100, 'b'));
    // The entries are relative to the playlist's own folder and use forward slashes, so they hold
    // wherever the stick is mounted.
    EXPECT_EQ(readText(stick / "All.m3u"), "#EXTM3U\na.mp3\nLive/b.mp3\n");
    // is_empty throws for a missing path, so the temporary folder must still exist after the copy,
    // with nothing left in it.
    EXPECT_TRUE(fs::is_empty(folder.path() / "temp"));
}

TEST(CopyToUsbThreadTest, ARefusedClearingCancelsAndRemovesNothing) {
    TemporaryFolder folder;
    const fs::path stick = folder.path() / "stick";
    writeBytes(stick / "letter.odt", 10, 'x');
    CCopyToUsbThread thread;
    // This listener answers no to the clearing question.
    CRecordingListener listener(false);
    thread.addListener(&listener);
    thread.start(vanto::String::fromUTF8Bytes(stick.string()), vanto::String(u"MY MUSIC"),
                 makeTree(folder.path()), folder.path() / "temp");
    listener.waitForEnd();
    thread.stop();
    // kCopyFormatting is absent: the question comes before that state is reported, and a refusal
    // goes straight from checking to cancelled.
    EXPECT_EQ(listener.states, (std::vector<std::int16_t>{kCopyChecking, kCopyCancelled}));
    EXPECT_EQ(listener.questions.load(), 1);
    EXPECT_TRUE(fs::exists(stick / "letter.odt"));
    EXPECT_FALSE(fs::exists(stick / "a.mp3"));
}

TEST(CopyToUsbThreadTest, AnAllowedClearingEmptiesTheStickFirst) {
    TemporaryFolder folder;
    const fs::path stick = folder.path() / "stick";
    // The file lies one level down, so the clearing has to remove whole folders and not just the
    // files at the top.
    writeBytes(stick / "old" / "letter.odt", 10, 'x');
    CCopyToUsbThread thread;
    CRecordingListener listener(true);
    thread.addListener(&listener);
    thread.start(vanto::String::fromUTF8Bytes(stick.string()), vanto::String(u"MY MUSIC"),
                 makeTree(folder.path()), folder.path() / "temp");
    listener.waitForEnd();
    thread.stop();
    EXPECT_EQ(listener.states.back(), kCopyDone);
    EXPECT_FALSE(fs::exists(stick / "old"));
    EXPECT_TRUE(fs::exists(stick / "c.mp3"));
}

// Both cases fail while the stick and the tree are checked, so kCopyFormatting is never reported.
TEST(CopyToUsbThreadTest, FailuresEndInStateFour) {
    TemporaryFolder folder;
    struct SCase {
        const char* name;
        fs::path target;
        bool emptyTree;
    };
    // The stick exists, so in the second case the empty tree is the only cause of failure. The
    // folder "gone" is deliberately never made.
    fs::create_directories(folder.path() / "stick");
    for (const SCase& item : {SCase{"missing target", folder.path() / "gone", false},
                              SCase{"empty tree", folder.path() / "stick", true}}) {
        // Each case gets its own thread and listener, so no states carry over from the case
        // before.
        CCopyToUsbThread thread;
        CRecordingListener listener(true);
        thread.addListener(&listener);
        thread.start(
            vanto::String::fromUTF8Bytes(item.target.string()), vanto::String(u"X"),
            item.emptyTree ? vanto::newObject<CVolumeDirectory>() : makeTree(folder.path()),
            folder.path() / "temp");
        listener.waitForEnd();
        thread.stop();
        EXPECT_EQ(listener.states, (std::vector<std::int16_t>{kCopyChecking, kCopyFailed}))
            << item.name;
        // A failure has to bring a text along, since the state alone does not tell the two causes
        // apart.
        EXPECT_FALSE(listener.lastText.empty()) << item.name;
    }
}

// A stick that is a device's mount point gets a new FAT file system with the volume label:
// unmounted, formatted (the real mkfs.fat on the test bed's image), mounted again, then the
// files are copied where it appeared. A step that fails ends the copy with its cause and
// nothing copied.
TEST(CopyToUsbThreadTest, AStickIsFormattedWithTheLabelBeforeTheCopy) {
    using vanto::win32::testing::CVolumeFormatTestBed;
    struct SCase {
        const char* name;
        const char* fsType;
        // Decides whether a letter.odt is put on the stick and so whether exactly one question or
        // none is expected.
        bool holdsData;
        // The step that the test bed lets fail; an empty text means that all of them succeed and
        // selects the success checks below.
        const char* failStep;
        bool elsewhere;
        // The steps expected on the bed, in order, after the mount step has been cut to its fixed
        // part.
        std::vector<std::string> steps;
    };
    // The label is expected in capitals although the copy is started with "My Music".
    const std::vector<std::string> allSteps{"unmount /dev/sdx1", "format /dev/sdx1 MY MUSIC",
                                            "mount /dev/sdx1"};
    // An empty ext4 stick is formatted without a question, while an empty FAT stick is used as it
    // is and runs no step. A failed unmount ends the run after one step. After a failed format the
    // mount still follows, so that case lists all three steps.
    for (const SCase& item : {
             SCase{"documents on a FAT stick", "vfat", true, "", false, allSteps},
             SCase{"an empty ext4 stick", "ext4", false, "", false, allSteps},
             SCase{"mounted elsewhere afterwards", "vfat", true, "", true, allSteps},
             SCase{"an empty FAT stick stays", "vfat", false, "", false, {}},
             SCase{"busy", "vfat", true, "unmount", false, {allSteps[0]}},
             SCase{"format fails", "vfat", true, "format", false, allSteps},
             SCase{"mount fails", "vfat", true, "mount", false, allSteps},
         }) {
        TemporaryFolder folder;
        const fs::path stick = folder.path() / "stick";
        // Shared, because the test reads the recorded steps from the bed after the thread has used
        // it.
        const auto bed =
            std::make_shared<CVolumeFormatTestBed>(stick, folder.path() / "sdx1.img", item.fsType);
        bed->failStep = item.failStep;
        // When the stick comes back under another path, the files must be looked for there and not
        // at the path the copy was started with.
        const fs::path target = item.elsewhere ? folder.path() / "MY MUSIC" : stick;
        if (item.elsewhere) {
            bed->remountAt = target.string();
        }
        if (item.holdsData) {
            writeBytes(stick / "letter.odt", 10, 'x');
        }
        CCopyToUsbThread thread;
        // Set before start, so that the run works on the bed's image instead of a real device.
        thread.setFormatSteps(bed);
        CRecordingListener listener(true);
        thread.addListener(&listener);
        thread.start(vanto::String::fromUTF8Bytes(stick.string() + "/"), vanto::String(u"My Music"),
                     makeTree(folder.path()), folder.path() / "temp");
        listener.waitForEnd();
        thread.stop();
        std::vector<std::string> steps = bed->steps();
        for (std::string& step : steps) {
            // rfind with position 0 matches only at the very start: "mount /dev/sdx1" is found,
            // while "unmount /dev/sdx1" is not, although it contains "mount " from index 2.
            // Whatever else a mount step records is dropped before the comparison.
            if (step.rfind("mount ", 0) == 0) {
                step = "mount /dev/sdx1";
            }
        }
        EXPECT_EQ(steps, item.steps) << item.name;
        // The question depends on the data alone: the empty ext4 stick is formatted without one.
        EXPECT_EQ(listener.questions.load(), item.holdsData ? 1 : 0) << item.name;
        if (*item.failStep == '\0') {
            EXPECT_EQ(listener.states.back(), kCopyDone) << item.name << listener.lastText;
            EXPECT_TRUE(fs::exists(target / "a.mp3")) << item.name;
            EXPECT_TRUE(fs::exists(target / "Live" / "b.mp3")) << item.name;
            EXPECT_FALSE(fs::exists(target / "letter.odt")) << item.name;
            // Only a run that formatted has written a label; for the empty FAT stick the expected
            // steps are empty and the image is not looked at.
            if (!item.steps.empty()) {
                EXPECT_EQ(vanto::win32::testing::fatLabelOfImage(folder.path() / "sdx1.img"),
                          "MY MUSIC")
                    << item.name;
            }
        } else {
            // Whichever of the three steps fails, kCopyFormatting has already been reported and
            // kCopyCopying must not follow.
            EXPECT_EQ(listener.states,
                      (std::vector<std::int16_t>{kCopyChecking, kCopyFormatting, kCopyFailed}))
                << item.name;
            // The cause is searched for as a part of the text, so the words around it may differ
            // from step to step.
            EXPECT_NE(listener.lastText.find("the device is busy"), std::string::npos)
                << item.name << ": " << listener.lastText;
            EXPECT_FALSE(fs::exists(stick / "a.mp3")) << item.name;
            EXPECT_TRUE(fs::exists(stick / "letter.odt")) << item.name;
        }
    }
}

// Names come from file names and tags: one that would lead out of its folder fails the copy
// and nothing lands outside the stick.
TEST(CopyToUsbThreadTest, ANameThatLeadsOutOfItsFolderFailsTheCopy) {
    struct SCase {
        const char16_t* file;    // the audio file's name
        const char16_t* folder;  // the folder it lies in on the stick, or none
    };
    // A name has to be a single path component. "sub/x" would stay on the stick and still fails
    // because of its separator; as folder names, ".." would climb out and "." would merge the
    // folder into its parent.
    for (const SCase& item : {SCase{u"../x", nullptr}, SCase{u"sub/x", nullptr}, SCase{u"x", u".."},
                              SCase{u"x", u"."}}) {
        TemporaryFolder folder;
        const fs::path stick = folder.path() / "stick";
        fs::create_directories(stick);
        // The source really exists, so a missing file cannot be what fails the copy. It lies in
        // "music" to keep folder.path() / "x.mp3" free for the check below.
        const fs::path source = folder.path() / "music" / "x.mp3";
        writeBytes(source, 10, 'x');
        const auto root = vanto::newObject<CVolumeDirectory>();
        const auto file = vanto::newObject<CVolumeAudioFile>(vanto::String(item.file), source);
        if (item.folder != nullptr) {
            const auto sub = vanto::newObject<CVolumeDirectory>(vanto::String(item.folder));
            sub->addChild(file);
            root->addChild(sub);
        } else {
            root->addChild(file);
        }
        CCopyToUsbThread thread;
        CRecordingListener listener(true);
        thread.addListener(&listener);
        thread.start(vanto::String::fromUTF8Bytes(stick.string()), vanto::String(u"X"), root,
                     folder.path() / "temp");
        listener.waitForEnd();
        thread.stop();
        // Names the case in a failed check, for instance "x in .." or "../x in /".
        const std::string shown = vanto::String(item.file).toStdString() + " in " +
                                  (item.folder ? vanto::String(item.folder).toStdString() : "/");
        EXPECT_EQ(listener.states.back(), kCopyFailed) << shown;
        EXPECT_NE(listener.lastText.find("invalid name"), std::string::npos) << shown;
        // This is where "../x", or x in a folder "..", would land when joined to the stick's path.
        EXPECT_FALSE(fs::exists(folder.path() / "x.mp3")) << shown;
        EXPECT_TRUE(fs::is_empty(stick)) << shown;
    }
}

// The wrong root type is reported to the caller of start as an exception and not as a state, so
// the test needs no listener.
TEST(CopyToUsbThreadTest, TheRootMustBeAFolder) {
    CCopyToUsbThread thread;
    EXPECT_THROW(thread.start(vanto::String(u"/"), vanto::String(u"X"),
                              vanto::newObject<CVolumePlaylistFile>(vanto::String(u"a"), 1), {}),
                 vanto::CCastError);
}

TEST(UsbAnalyzerTest, VerdictsOnWhatAStickHolds) {
    TemporaryFolder folder;
    CUsbAnalyzer analyzer;
    // The extensions are given without a dot and in mixed case. "mp3" has to match b.MP3 and
    // "FLAC" has to match c.flac.
    analyzer.start({"mp3", "FLAC"}, {"m3u"});
    struct SCase {
        const char* name;
        std::vector<const char*> files;
        bool playlists;
        std::int16_t state;
    };
    // The same two files, a.mp3 and a.m3u, give kUsbAudioOnly when playlists count and kUsbMixed
    // when they do not, because the playlist is then a foreign file. a/b.MP3 and x/a.mp3 show that
    // subfolders are searched.
    const std::vector<SCase> cases{
        {"empty", {}, false, kUsbEmpty},
        {"audio", {"a/b.MP3", "c.flac"}, false, kUsbAudioOnly},
        {"audio and playlist", {"a.mp3", "a.m3u"}, true, kUsbAudioOnly},
        {"playlist not counted", {"a.mp3", "a.m3u"}, false, kUsbMixed},
        {"documents", {"letter.odt"}, false, kUsbDocuments},
        {"mixed", {"x/a.mp3", "letter.odt"}, false, kUsbMixed},
    };
    for (const SCase& item : cases) {
        const fs::path stick = folder.path() / item.name;
        // Needed for the "empty" case, which writes no file that would bring its folder into
        // being.
        fs::create_directories(stick);
        for (const char* file : item.files) {
            writeBytes(stick / file, 1, 'x');
        }
        EXPECT_EQ(analyzer.classify(stick.string(), item.playlists), item.state) << item.name;
    }
    // No path at all and a path that does not exist are different verdicts.
    EXPECT_EQ(analyzer.classify("", false), kUsbNoPath);
    EXPECT_EQ(analyzer.classify((folder.path() / "gone").string(), false), kUsbFailed);
    analyzer.stop();
}

// Keeps the states of the events queued for it (the analyzer's thread queues them).
class CStateRecorder : public wxEvtHandler {
public:
    // QueueEvent takes ownership of the event, so the override has to delete it. Recording it
    // right here means that the test needs no running event loop.
    void QueueEvent(wxEvent* event) override {
        const std::lock_guard lock(m_lock);
        // The cast is unchecked, so nothing but CUsbAnalyzeEvent may be queued to this handler.
        states.push_back(static_cast<CUsbAnalyzeEvent*>(event)->getState());
        delete event;
        m_changed.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(m_lock);
        // Gives up after 30 seconds and returns false. More events than asked for also satisfy the
        // wait, so the exact list has to be compared separately.
        return m_changed.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return states.size() >= count; });
    }
    std::vector<std::int16_t> states;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

TEST(UsbAnalyzerTest, PostsAnalysingThenTheVerdictOncePerPath) {
    TemporaryFolder folder;
    writeBytes(folder.path() / "a.mp3", 1, 'x');
    // Declared before the analyzer and so destroyed after it, which keeps the listener alive for
    // as long as the analyzer.
    CStateRecorder handler;
    CUsbAnalyzer analyzer;
    analyzer.addListener(&handler);
    analyzer.start({"mp3"}, {});
    const vanto::String path = vanto::String::fromUTF8Bytes(folder.path().string());
    analyzer.analyze(path, false);
    // Both events of the first analysis are awaited, so the second call meets a path whose verdict
    // is already known.
    ASSERT_TRUE(handler.waitFor(2));
    // The same path again: no new analysis.
    analyzer.analyze(path, false);
    analyzer.stop();
    EXPECT_EQ(handler.states, (std::vector<std::int16_t>{kUsbAnalysing, kUsbAudioOnly}));
}

// Has no lock, since the test calls notify itself and the reports are made during those calls.
class CCountingListener : public IAudioConverterListener {
public:
    void onFileStateChanged(const vanto::String& name, std::int32_t state, std::int32_t remaining,
                            CVolumeAudioFile*) override {
        reports.push_back({name.toStdString(), state, remaining});
    }
    struct SReport {
        std::string name;
        std::int32_t state;
        std::int32_t remaining;
        // Lets the whole vector of reports be compared with the expected one.
        bool operator==(const SReport&) const = default;
    };
    std::vector<SReport> reports;
};

TEST(AudioConverterTest, ReportsWithTheRemainingCount) {
    CAudioConverter converter;
    CCountingListener listener;
    converter.addListener(&listener);
    // Added twice on purpose: three reports are expected below, not six, so a second add must not
    // double them.
    converter.addListener(&listener);
    TemporaryFolder folder;
    const auto root = makeTree(folder.path());
    // The casts are unchecked and rely on the order in makeTree, where the children at 1 and 2 are
    // the audio files a and c. The pointers are borrowed; root keeps the files alive.
    auto* const a = static_cast<CVolumeAudioFile*>(root->getChildren()[1].get());
    auto* const c = static_cast<CVolumeAudioFile*>(root->getChildren()[2].get());
    converter.enqueue(vanto::P<CVolumeAudioFile>(a));
    converter.enqueue(vanto::P<CVolumeAudioFile>(c));
    EXPECT_FALSE(converter.isIdle());
    // Two files are queued, so the converting report still says 2. The converted one brings the
    // count to 1, and the failed one to 0, because a failure finishes a file as well.
    converter.notify(vanto::String(u"a"), kAudioConverting, a);
    converter.notify(vanto::String(u"a"), kAudioConverted, a);
    converter.notify(vanto::String(u"c"), kAudioFailed, c);
    EXPECT_TRUE(converter.isIdle());
    converter.removeListener(&listener);
    // An empty name and a null file must be accepted, and the removed listener must not hear of
    // them.
    converter.notify(vanto::String(), kAudioConverted, nullptr);
    using R = CCountingListener::SReport;
    EXPECT_EQ(listener.reports, (std::vector<R>{{"a", 2, 2}, {"a", 3, 1}, {"c", 4, 0}}));
    // notify also stores the state in the file itself, not just in the reports.
    EXPECT_EQ(a->getState(), kAudioConverted);
    EXPECT_EQ(c->getState(), kAudioFailed);
}

}  // namespace
}  // namespace cwz::data
