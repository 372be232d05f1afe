/*
 * Runs the disc writer against a fake engine in memory and checks which engine calls it makes,
 * which events it sends and which engine handles it leaves open. Each write test builds a fixture,
 * mostly also a small project, and starts a write or an erase. A write that starts goes on in a
 * worker, so tests that expect events pump the event loop until the recorder has seen the end.
 * Where a start is refused or fails, handles and finished state are checked at once, because no
 * worker is left to wait for.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/discaccess/Anvil.h"
#include "common/discaccess/AnvilDataProjectWriter.h"
#include "common/discaccess/AnvilDisc.h"
#include "common/discaccess/DataProject.h"
#include "common/discaccess/tests/FakePelk.h"
#include "common/discaccess/tests/WriteEventRecorder.h"
#include "vanto/core/Exception.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WxText.h"

namespace common::anvil::wx {
namespace {

using testing::CFakePelk;
using testing::CWriteEventRecorder;
using testing::runEventsUntil;
using vanto::newObject;
using vanto::P;
using namespace std::chrono_literals;

// A fake engine with one drive holding a blank DVD-R (or another medium), an instance and the
// drive's disc.
struct WriterFixture {
    // Declared first, so it is built before the instance and the disc and destroyed after them;
    // the instance calls through this object's entry points.
    CFakePelk fake;
    P<CAnvil> anvil;
    P<IDisc> disc;

    explicit WriterFixture(std::int32_t mediumType = PELK_MEDIUM_DVD_R) {
        CFakePelk::Drive drive;
        drive.name = u"VENDOR DVD";
        drive.path = u"/dev/sr0";
        drive.disc.mediumType = mediumType;
        drive.disc.empty = true;
        fake.drives = {drive};
        anvil = newObject<CAnvil>(fake.entryPoints());
        anvil->create();
        // The disc is fetched through drive 0, so the fake's drive list has to be filled before
        // this point.
        disc = anvil->getDrive(0)->getDisc();
    }
    ~WriterFixture() {
        // The disc goes before the instance it was reached through, and both go while the fake is
        // still alive.
        disc = nullptr;
        anvil = nullptr;
    }
    // What the engine holds beside the instance, drive and disc.
    int extraHandles() const { return fake.liveHandles() - 3; }
};

// root: readme.txt, docs/ (a.b.c, deep/ (z.txt)), empty/
P<IDataProject> nestedProject() {
    // The tree has a case for each path rule: a file at the root, a name with several dots, a
    // folder within a folder and a folder without content. The file z.txt comes from /src but sits
    // in docs/deep, so a target path built from the source path instead of the tree would show up
    // as docs/deep/z.txt missing.
    const P<CDataProject> project = newObject<CDataProject>();
    const P<CFolder> root = project->getVolume()->getRoot();
    root->addItem(newObject<CFile>(wxS("readme.txt"), wxFileName(wxS("/src/readme.txt")), 4));
    const P<CFolder> docs = newObject<CFolder>(wxS("docs"), wxFileName());
    root->addItem(docs);
    docs->addItem(newObject<CFile>(wxS("a.b.c"), wxFileName(wxS("/src/docs/a.b.c")), 5));
    const P<CFolder> deep = newObject<CFolder>(wxS("deep"), wxFileName());
    docs->addItem(deep);
    deep->addItem(newObject<CFile>(wxS("z.txt"), wxFileName(wxS("/src/z.txt")), 6));
    root->addItem(newObject<CFolder>(wxS("empty"), wxFileName()));
    return project;
}

// No write has been started here, so cancel has nothing to act on and must not leave the writer
// looking busy.
TEST(AnvilWriter, ANewWriterIsFinishedAndIgnoresCancel) {
    WriterFixture f;
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    EXPECT_TRUE(writer->isFinished());
    writer->cancel();
    EXPECT_TRUE(writer->isFinished());
}

TEST(AnvilWriter, AWriteSetsUpTheEngineProjectAndReportsStartProgressAndEnd) {
    WriterFixture f;
    std::vector<std::string> debugLines;
    vanto::win32::setDebugOutputHandler(
        [&debugLines](const vanto::String& line) { debugLines.push_back(line.toStdString()); });
    const P<IDataProject> project = nestedProject();
    project->setType(3);
    const P<CDataVolume> volume = project->getVolume();
    volume->setTitle(wxS("HOLIDAY"));
    volume->setUdfVersion(0x250);
    volume->setVideoTsFolder(wxFileName::DirName(wxS("/movies/VIDEO_TS")));
    f.fake.progress = {{1, 0.0}, {1, 0.5}, {1, 1.0}, {2, 0.0}};
    // Drops whatever the fixture's set-up recorded, so the list compared below begins with the
    // write. The writer is created after this, which also shows that creating it records no engine
    // call.
    f.fake.clearCalls();
    CWriteEventRecorder recorder;
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    ASSERT_TRUE(writer->writeData(project.get(), &recorder, 8.0));
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s));
    vanto::win32::setDebugOutputHandler({});
    // The end event and the finished state are waited for separately: the test does not assume
    // that the writer already counts as finished when the event arrives.
    EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 5s));

    // Target, speed and virtual disc come before the items, and the volume's video folder, title
    // and UDF version after them. Items go depth first in the order they were added, each folder
    // ahead of its content. A file at the root has a leading slash in its target, while deeper
    // paths have none. The UDF version is passed as a plain number: 0x250 is 2 * 256 + 5 * 16 =
    // 592.
    const std::vector<std::string> expected{"createDataProject",
                                            "type(3)",
                                            "finalize(1)",
                                            "mode(0)",
                                            "dest",
                                            "speed(8,1)",
                                            "virtualDisc",
                                            "file(/src/readme.txt,/readme.txt)",
                                            "folder(docs)",
                                            "file(/src/docs/a.b.c,docs/a.b.c)",
                                            "folder(docs/deep)",
                                            "file(/src/z.txt,docs/deep/z.txt)",
                                            "folder(empty)",
                                            "videoTs(/movies/VIDEO_TS/)",
                                            "title(HOLIDAY)",
                                            "udf(592)"};
    EXPECT_EQ(f.fake.calls(), expected);
    // One line is printed per tree item, holding its target path and a line break; the video
    // folder, title and UDF version print nothing.
    EXPECT_EQ(debugLines,
              (std::vector<std::string>{"/readme.txt\n", "docs\n", "docs/a.b.c\n", "docs/deep\n",
                                        "docs/deep/z.txt\n", "empty\n"}));

    const auto& records = recorder.records();
    // The records are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].type, EVT_PROJECT_WRITE_START);
    EXPECT_EQ(records[0].phase, -1);
    EXPECT_DOUBLE_EQ(records[0].value, 1.0);
    // Phases 1, 1, 1, 2: the first report of each phase only.
    EXPECT_EQ(records[1].type, EVT_PROJECT_WRITE_PROGRESS);
    EXPECT_EQ(records[1].phase, 1);
    EXPECT_DOUBLE_EQ(records[1].value, 0.0);
    EXPECT_EQ(records[2].phase, 2);
    EXPECT_EQ(records[3].type, EVT_PROJECT_WRITE_END);
    EXPECT_EQ(records[3].phase, -1);
    EXPECT_DOUBLE_EQ(records[3].value, 3.0);
    EXPECT_TRUE(records[3].success);
    EXPECT_FALSE(records[3].cancelled);
    // Polled and not checked once, as the worker may still be giving back its engine objects after
    // the end event was delivered.
    EXPECT_TRUE(runEventsUntil([&f] { return f.extraHandles() == 0; }, 5s));
}

TEST(AnvilWriter, ProgressWithinAPhaseIsPassedOnEveryTwentyFirstReport) {
    struct Case {
        const char* name;
        std::vector<CFakePelk::Progress> reports;
        std::vector<std::size_t> passed;  // indexes of the reports that become events
    };
    // Builds count reports of one phase whose values rise by 0.01, so the value in an event tells
    // which report it came from. The offset carries the numbering on: run(2, 3, 30) gives 0.30,
    // 0.31 and 0.32, which do not occur among the 30 values of phase 1.
    auto run = [](std::int32_t phase, int count, std::int32_t offset = 0) {
        std::vector<CFakePelk::Progress> reports;
        for (int index = 0; index < count; ++index) {
            reports.push_back({phase, double(index + offset) / 100.0});
        }
        return reports;
    };
    std::vector<CFakePelk::Progress> twoPhases = run(1, 30);
    const auto second = run(2, 3, 30);
    twoPhases.insert(twoPhases.end(), second.begin(), second.end());
    // With 44 reports of phase 1, report 0 passes as the first of a new phase, then 21 and 42, and
    // report 43 is dropped. With two phases, 0 and 21 pass; report 30 opens phase 2 and passes
    // although only nine came since the last event, and 31 and 32 are dropped.
    const Case cases[] = {
        {"phase 1 twice over", run(1, 44), {0, 21, 42}},
        // A first phase of 0 counts from the start: its 21st report is the first event.
        {"phase 0", run(0, 45), {20, 41}},
        {"a new phase restarts the count", twoPhases, {0, 21, 30}},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        f.fake.progress = c.reports;
        CWriteEventRecorder recorder;
        const P<IDataProjectWriter> writer = f.disc->createWriter();
        // The caller's project handle is a temporary that is gone after this statement, so the
        // running write cannot rely on the caller keeping the project.
        ASSERT_TRUE(writer->writeData(nestedProject().get(), &recorder, 0));
        ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s)) << c.name;
        const auto progress = recorder.progress();
        ASSERT_EQ(progress.size(), c.passed.size()) << c.name;
        for (std::size_t index = 0; index < progress.size(); ++index) {
            const CFakePelk::Progress& report = c.reports[c.passed[index]];
            EXPECT_EQ(progress[index].phase, report.phase) << c.name << " event " << index;
            EXPECT_DOUBLE_EQ(progress[index].value, report.value) << c.name << " event " << index;
        }
        // Lets the writer finish before this round's recorder and fake are destroyed.
        EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 5s));
    }
}

// An untouched project has no type, title, UDF version or video folder, and a speed of 0 means
// that no speed is set. None of these may turn into an engine call with a made-up default; the
// five calls below are what remains.
TEST(AnvilWriter, OnlyWhatTheVolumeSetsIsHandedToTheEngine) {
    WriterFixture f;
    const P<IDataProject> project = newObject<CDataProject>();
    f.fake.clearCalls();
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    CWriteEventRecorder recorder;
    ASSERT_TRUE(writer->writeData(project.get(), &recorder, 0));
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s));
    EXPECT_TRUE(recorder.end().success);
    EXPECT_EQ(f.fake.calls(), (std::vector<std::string>{"createDataProject", "finalize(1)",
                                                        "mode(0)", "dest", "virtualDisc"}));
}

TEST(AnvilWriter, ACancelBeforeTheFirstReportEndsCancelled) {
    WriterFixture f;
    f.fake.progress = {{1, 0.0}, {2, 0.5}};
    // Closed before the write starts, so the write is certain to be unfinished at the check below
    // and the cancel comes ahead of the first report.
    f.fake.closeGate();
    CWriteEventRecorder recorder;
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    ASSERT_TRUE(writer->writeData(nestedProject().get(), &recorder, 0));
    EXPECT_FALSE(writer->isFinished());
    // Has to return while the write is still held at the gate: a cancel that waited for the worker
    // would hang here. Opening the gate first would let reports through, or even let the write
    // succeed.
    writer->cancel();
    f.fake.openGate();
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s));
    EXPECT_TRUE(recorder.progress().empty());
    EXPECT_FALSE(recorder.end().success);
    EXPECT_TRUE(recorder.end().cancelled);
    EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 5s));
    // A cancel after the end changes nothing.
    writer->cancel();
    EXPECT_TRUE(writer->isFinished());
}

TEST(AnvilWriter, AnEngineFailureEndsWithoutSuccessAndWithoutCancel) {
    WriterFixture f;
    // A write result of 0 is the engine's failure. The end event then has both flags false, which
    // is how a handler tells a failure from a cancel.
    f.fake.writeResult = 0;
    CWriteEventRecorder recorder;
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    ASSERT_TRUE(writer->writeData(nestedProject().get(), &recorder, 0));
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s));
    EXPECT_FALSE(recorder.end().success);
    EXPECT_FALSE(recorder.end().cancelled);
}

TEST(AnvilWriter, AWriteWithoutHandlerRunsToItsEnd) {
    WriterFixture f;
    f.fake.progress = {{1, 0.0}, {2, 1.0}};
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    // A null handler is allowed. There is no end event to wait for then, so the writer's own state
    // is polled instead.
    ASSERT_TRUE(writer->writeData(nestedProject().get(), nullptr, 0));
    EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 20s));
    EXPECT_TRUE(runEventsUntil([&f] { return f.extraHandles() == 0; }, 5s));
}

TEST(AnvilWriter, ARefusedItemFailsTheWriteBeforeAnythingStarts) {
    struct Case {
        const char* refused;
        const char* lastCall;
    };
    // The last recorded call is the refused one, which shows that the walk stops there: after
    // docs/deep neither docs/deep/z.txt nor empty is tried, and after docs/a.b.c the folder
    // docs/deep is not.
    const Case cases[] = {
        {"docs/deep", "folder(docs/deep)"},
        {"docs/a.b.c", "file(/src/docs/a.b.c,docs/a.b.c)"},
    };
    for (const Case& c : cases) {
        WriterFixture f;
        const std::u16string refused =
            wxutil::fromWxString(wxString::FromUTF8(c.refused)).toStdU16String();
        // Compares the whole target path, so refusing docs/deep does not by itself refuse
        // docs/deep/z.txt.
        f.fake.acceptItem = [refused](const std::u16string& path) { return path != refused; };
        f.fake.clearCalls();
        CWriteEventRecorder recorder;
        const P<IDataProjectWriter> discWriter = f.disc->createWriter();
        EXPECT_FALSE(discWriter->writeData(nestedProject().get(), &recorder, 0)) << c.refused;
        EXPECT_EQ(f.fake.calls().back(), c.lastCall);
        // The engine's reason is still there for the module to show.
        EXPECT_EQ(f.anvil->getLastErrorText(), wxS("The specified object was not found."));
        // Checked without waiting: no worker was started, so writeData itself must have released
        // the engine objects before it returned.
        EXPECT_EQ(f.extraHandles(), 0);
        EXPECT_TRUE(discWriter->isFinished());
        // The condition is never met; the call just gives an event that was queued by mistake the
        // chance to reach the recorder before it is checked to be empty.
        runEventsUntil([] { return false; }, 0s);
        EXPECT_TRUE(recorder.records().empty());
    }
}

// The two refusals come at opposite ends of the set-up, the target before the items and the video
// folder after them, so clean-up is checked both early and late. The same writer serves both
// attempts, which shows that a failed start leaves it usable.
TEST(AnvilWriter, ARefusedTargetOrVideoFolderStartsNothing) {
    WriterFixture f;
    f.fake.refuseDestDisc = true;
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    EXPECT_FALSE(writer->writeData(nestedProject().get(), nullptr, 0));
    EXPECT_EQ(f.extraHandles(), 0);
    f.fake.refuseDestDisc = false;

    f.fake.refuseVideoTs = true;
    const P<IDataProject> project = nestedProject();
    project->getVolume()->setVideoTsFolder(wxFileName::DirName(wxS("/movies/VIDEO_TS")));
    EXPECT_FALSE(writer->writeData(project.get(), nullptr, 0));
    EXPECT_EQ(f.extraHandles(), 0);
    EXPECT_TRUE(writer->isFinished());
}

// An item that is neither a file nor a folder.
class CStrangeItem : public CVolumeItem {
public:
    CStrangeItem() : CVolumeItem(wxS("strange"), wxFileName()) {}
    // Denies being a folder although it is no CFile either, so a cast to the file class has to
    // fail.
    bool isFolder() const override { return false; }
};

TEST(AnvilWriter, AnItemOfNoKnownKindReleasesTheEngineObjects) {
    WriterFixture f;
    const P<IDataProject> project = nestedProject();
    // Added last at the root, so the engine project exists and the other items are already in it
    // when the exception leaves writeData. The handles must be released on that path too, and the
    // writer must not stay marked as running.
    project->getVolume()->getRoot()->addItem(newObject<CStrangeItem>());
    const P<IDataProjectWriter> writer = f.disc->createWriter();
    EXPECT_THROW(writer->writeData(project.get(), nullptr, 0), vanto::CCastError);
    EXPECT_EQ(f.extraHandles(), 0);
    EXPECT_TRUE(writer->isFinished());
}

// A writer whose worker cannot be started.
class CThreadlessWriter : public CAnvilDataProjectWriter {
public:
    using CAnvilDataProjectWriter::CAnvilDataProjectWriter;

protected:
    // Leaves the thread unstarted and returns the error code, so the writer's set-up runs as usual
    // and just the start fails.
    wxThreadError startThread(wxThread&) override { return wxTHREAD_NO_RESOURCE; }
};

TEST(AnvilWriter, AWorkerThatCannotStartReleasesEverythingAndIsFinished) {
    // The medium has to be rewritable because this test also calls erase, which would otherwise
    // refuse before it came to starting a worker.
    WriterFixture f(PELK_MEDIUM_DVD_PLUS_RW);
    CWriteEventRecorder recorder;
    // Built by hand, since createWriter gives the ordinary writer. The cast reaches the engine's
    // disc handle, which the disc interface is not used for elsewhere in these tests.
    const P<CThreadlessWriter> writer = newObject<CThreadlessWriter>(
        f.fake.entryPoints(), f.anvil->instance(), dynamic_cast<CAnvilDisc&>(*f.disc).disc());
    EXPECT_FALSE(writer->writeData(nestedProject().get(), &recorder, 0));
    EXPECT_TRUE(writer->isFinished());
    EXPECT_EQ(f.extraHandles(), 0);
    EXPECT_FALSE(writer->erase(&recorder, 0, false));
    EXPECT_TRUE(writer->isFinished());
    EXPECT_EQ(f.extraHandles(), 0);
    runEventsUntil([] { return false; }, 0s);
    // Not even a start event may be sent, so a handler does not wait for an end that will not
    // come.
    EXPECT_TRUE(recorder.records().empty());
}

TEST(AnvilWriter, OnlyRewritableMediaAreErased) {
    {
        WriterFixture f(PELK_MEDIUM_CD_R);
        f.fake.clearCalls();
        CWriteEventRecorder recorder;
        const P<IDataProjectWriter> writer = f.disc->createWriter();
        EXPECT_FALSE(writer->erase(&recorder, 0, true));
        // The medium is judged before an erase project is created, so a refused erase leaves no
        // engine call behind.
        EXPECT_TRUE(f.fake.calls().empty());
        runEventsUntil([] { return false; }, 0s);
        EXPECT_TRUE(recorder.records().empty());
    }
    WriterFixture f(PELK_MEDIUM_DVD_PLUS_RW);
    f.fake.progress = {{4, 0.0}, {4, 0.5}, {4, 1.0}};
    f.fake.clearCalls();
    CWriteEventRecorder recorder;
    P<IDataProjectWriter> writer = f.disc->createWriter();
    ASSERT_TRUE(writer->erase(&recorder, 4.0, true));
    // The worker holds what it needs: the writer may go while it runs.
    writer = nullptr;
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 20s));
    EXPECT_TRUE(recorder.end().success);
    // The three reports share phase 4, so just the first becomes an event; the next would need 21
    // more reports.
    ASSERT_EQ(recorder.progress().size(), 1u);
    EXPECT_EQ(recorder.progress()[0].phase, 4);
    // The speed of 4.0 and the true flag arrive as speed(4,1) and openTrayAfter(1). An erase has
    // no items and sets neither the finalize nor the mode option of a data write.
    EXPECT_EQ(f.fake.calls(), (std::vector<std::string>{"createEraseProject", "dest", "speed(4,1)",
                                                        "openTrayAfter(1)"}));
    // The writer is gone and can no longer be asked whether it is finished, so the handle count
    // shows when the worker has let go of its engine objects.
    EXPECT_TRUE(runEventsUntil([&f] { return f.extraHandles() == 0; }, 5s));
}

}  // namespace
}  // namespace common::anvil::wx
