/*
 * Runs the wrapper end to end, from a tree of source files to a written, cancelled or erased
 * medium. The fixture puts a CAnvil over the real entry points with one of them replaced, so that
 * ProgressTap sees each progress report before the wrapper does. Writing and erasing go on in a
 * worker thread and report through queued events, so the tests have to keep the event loop running
 * with runEventsUntil() while they wait. Results are checked in the recorded events, in the disc
 * read again and in saved images examined with outside tools.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <regex>

#include "common/discaccess/Anvil.h"
#include "common/discaccess/AnvilDataProjectWriter.h"
#include "common/discaccess/DataProject.h"
#include "common/discaccess/tests/WriteEventRecorder.h"
#include "pelk2/tests/PelkTestSupport.h"
#include "vanto/core/Cast.h"

// The wrapper over the real disc-access engine with its fake drives: a blank DVD-R, a DVD+RW
// holding data, a blank CD-R and an empty drive.

namespace common::anvil::wx {
namespace {

using namespace std::chrono_literals;
using pelk2::testsupport::CFakeDriveSet;
using pelk2::testsupport::FakeSlot;
using pelktest::haveTool;
using pelktest::quoted;
using pelktest::readText;
using pelktest::run;
using pelktest::writeText;
using testing::CWriteEventRecorder;
using testing::runEventsUntil;
using vanto::newObject;
using vanto::P;
namespace stdfs = std::filesystem;

// Every progress report of the engine, taken on its way to the wrapper's callback.
struct ProgressTap {
    struct Report {
        std::int32_t phase;
        double value;
    };
    // The state is static because setCallback() has to be a plain function to fit the table and
    // has no object to keep it in. The mutex guards the reports, which arrive during a write while
    // the test runs in its own thread.
    static inline std::mutex mutex;
    static inline std::vector<Report> reports;
    // There is room for one callback: a second project that sets its own replaces the first, so
    // only one write can be tapped at a time.
    static inline PELK_ProgressCallback wrapped = nullptr;
    static inline void* wrappedUser = nullptr;

    static int report(void*, int reserved, int phase, double value) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            reports.push_back({phase, value});
        }
        // The call is made after the lock is released, with the user pointer the wrapper
        // registered. Its result goes back to the engine unchanged, so the tap does not alter how
        // a write proceeds.
        return wrapped(wrappedUser, reserved, phase, value);
    }
    static int setCallback(PELK_HANDLE project, PELK_ProgressCallback callback, void* user) {
        wrapped = callback;
        wrappedUser = user;
        // The engine is given report() and no user pointer; the wrapper's own pair was put aside
        // above for report() to use.
        return PELK_ProjectSetProgressCallback(project, &report, nullptr);
    }
    static std::vector<Report> taken() {
        const std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }
    static const PelkEntryPoints& entryPoints() {
        // CPelkHandle keeps a pointer to its table, so the changed copy must live as long as any
        // handle; as a static it lasts to the end of the program. All other entries stay those of
        // the real engine.
        static const PelkEntryPoints tapped = [] {
            PelkEntryPoints points = pelkEntryPoints();
            points.projectSetProgressCallback = &setCallback;
            return points;
        }();
        return tapped;
    }
};

// The fake drives and a scratch folder of the engine's own tests, and the wrapper's CAnvil over
// the engine with its progress tapped.
class AnvilEngine : public pelktest::PelkTest {
protected:
    void SetUp() override {
        PelkTest::SetUp();
        // The reports are static and would otherwise carry over from the test before.
        ProgressTap::reports.clear();
        m_anvil = newObject<CAnvil>(ProgressTap::entryPoints());
        ASSERT_TRUE(m_anvil->create());
    }
    void TearDown() override {
        // The wrapper has to let go of its instance before the handles are counted, and the base
        // class cleans up last, once no worker uses the fake drives any more.
        m_anvil = nullptr;
        // Workers end on their own; then only the engine tests' own instance is left.
        EXPECT_TRUE(runEventsUntil([] { return PELK_GetLiveHandleCount() == 1; }, 10s))
            << "a handle was not released";
        PelkTest::TearDown();
    }

    P<IDrive> wrappedDrive(FakeSlot slot) { return m_anvil->getDrive(slot); }
    // The medium in the drive as it is now.
    P<IDisc> freshDisc(FakeSlot slot) {
        const P<IDrive> d = wrappedDrive(slot);
        // The drive keeps the disc it opened first. Without closing it, getDisc() would return
        // that same object after a write instead of opening the medium again.
        d->closeDisc();
        return d->getDisc();
    }
    // A source file of the given bytes below the scratch folder.
    stdfs::path source(const std::string& name, const std::string& bytes) {
        const stdfs::path file = m_folder / "source" / name;
        writeText(file, bytes);
        return file;
    }
    static std::string pattern(std::size_t size, unsigned seed) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The same size and seed always give the same bytes. The first term repeats every 256
            // bytes, so i >> 9 adds one more for each further 512 bytes and neighbouring blocks
            // differ: with seed 1, byte 0 is 7 and byte 512 is 8.
            bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
        }
        return bytes;
    }
    // A file item named as the last part of the source path.
    P<CFile> file(const std::string& sourcePath, const std::string& bytes) {
        // Folders in sourcePath only shape the scratch folder. The place on the disc comes from
        // the CFolder that the item is added to.
        const stdfs::path sourceFile = source(sourcePath, bytes);
        return newObject<CFile>(wxString::FromUTF8(sourceFile.filename().string()),
                                wxFileName(wxString::FromUTF8(sourceFile.string())), bytes.size());
    }
    // Writes the project to the blank DVD-R and waits for the end.
    void writeToBlankDvdR(IDataProject& project, CWriteEventRecorder& recorder) {
        const P<IDisc> disc = freshDisc(pelk2::testsupport::kBlankDvdR);
        // A failed ASSERT leaves only this helper and not the test that called it, so the callers
        // check the recorder for themselves afterwards.
        ASSERT_TRUE(disc);
        const P<IDataProjectWriter> writer = disc->createWriter();
        ASSERT_TRUE(writer->writeData(&project, &recorder, 0))
            << m_anvil->getLastErrorText() << " " << pelktest::narrow(PELK_GetLastErrorTextW());
        ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 120s));
        // The end event may be handled before the worker counts as finished, hence the second
        // wait.
        EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 10s));
    }
    stdfs::path saveMedium(FakeSlot slot, const std::string& name) {
        const stdfs::path image = m_folder / name;
        EXPECT_TRUE(m_drives->saveMedium(slot, image));
        return image;
    }

    P<CAnvil> m_anvil;
};

TEST_F(AnvilEngine, DrivesAndTheirMediaAreDescribed) {
    using namespace pelk2::testsupport;
    ASSERT_EQ(m_anvil->getDriveCount(), kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto s = static_cast<FakeSlot>(slot);
        const P<IDrive> d = wrappedDrive(s);
        ASSERT_TRUE(d);
        const wxString path = wxString::FromUTF8(CFakeDriveSet::path(s));
        EXPECT_EQ(d->getPath(), path);
        EXPECT_EQ(d->getDevicePath(), path);
        EXPECT_EQ(d->getDisplayName(), wxS("Drive ") + path + wxS(" [TARNWELL ") +
                                           wxString::FromUTF8(CFakeDriveSet::product(s)) +
                                           wxS("]"));
        // Searching with the path in capitals must find the very same drive object.
        EXPECT_EQ(m_anvil->findDrive(path.Upper()).get(), d.get());
    }
    EXPECT_FALSE(m_anvil->findDrive(wxS("/dev/none")));

    struct Case {
        FakeSlot slot;
        bool cd, dvd, rewritable, empty, data;
        std::int64_t minCapacity, maxCapacity;
    };
    // Capacities are given as a range, so the test does not depend on the exact size of the fake
    // media.
    const Case cases[] = {
        {kBlankDvdR, false, true, false, true, false, 4'000'000'000, 4'800'000'000},
        {kDvdPlusRwWithData, false, true, true, false, true, 4'000'000'000, 4'800'000'000},
        {kBlankCdR, true, false, false, true, false, 600'000'000, 900'000'000},
    };
    for (const Case& c : cases) {
        const P<IDisc> disc = wrappedDrive(c.slot)->getDisc();
        ASSERT_TRUE(disc) << c.slot;
        EXPECT_EQ(disc->isCD(), c.cd) << c.slot;
        EXPECT_EQ(disc->isDVD(), c.dvd) << c.slot;
        EXPECT_FALSE(disc->isBluRay()) << c.slot;
        EXPECT_FALSE(disc->isDoubleLayer()) << c.slot;
        EXPECT_EQ(disc->isRewritable(), c.rewritable) << c.slot;
        EXPECT_EQ(disc->isEmpty(), c.empty) << c.slot;
        EXPECT_EQ(disc->hasData(), c.data) << c.slot;
        EXPECT_FALSE(disc->hasAudio()) << c.slot;
        EXPECT_GE(disc->getCapacity(), c.minCapacity) << c.slot;
        EXPECT_LE(disc->getCapacity(), c.maxCapacity) << c.slot;
        // The sum must be exact even though the engine reports the used space as a fraction,
        // because the free bytes are what is left after the used bytes were made whole.
        EXPECT_EQ(disc->getUsedBytes() + disc->getFreeBytes(), disc->getCapacity()) << c.slot;
        if (c.empty) {
            EXPECT_EQ(disc->getUsedBytes(), 0) << c.slot;
        } else {
            EXPECT_GT(disc->getUsedBytes(), 0) << c.slot;
        }
    }
    // Blank media offer speeds, none of them 0.
    for (const FakeSlot slot : {kBlankDvdR, kBlankCdR}) {
        const wxArrayDouble speeds = wrappedDrive(slot)->getDisc()->getWriteSpeeds();
        ASSERT_FALSE(speeds.empty()) << slot;
        for (std::size_t index = 0; index < speeds.size(); ++index) {
            EXPECT_GT(speeds[index], 0.0) << slot;
        }
    }
    EXPECT_FALSE(wrappedDrive(kEmptyDrive)->getDisc());
    EXPECT_FALSE(wrappedDrive(kEmptyDrive)->getDataDisc());
}

TEST_F(AnvilEngine, TheTopLevelOfTheDataDiscIsListed) {
    using namespace pelk2::testsupport;
    const P<IDataDisc> disc = wrappedDrive(kDvdPlusRwWithData)->getDataDisc();
    ASSERT_TRUE(disc);
    const P<CDataVolume> volume = disc->getVolume();
    EXPECT_EQ(volume->getTitle(), wxString::FromUTF8(kDataTitle));
    const P<CFolder> root = volume->getRoot();
    ASSERT_EQ(root->getItemCount(), 2);
    const P<CVolumeItem> folder = root->getItem(0);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(folder->getName(), wxS("A"));
    EXPECT_TRUE(folder->getFileName().GetFullPath().empty());
    EXPECT_EQ(vanto::strictCast<CFolder>(folder)->getItemCount(), 0);
    const P<CVolumeItem> file = root->getItem(1);
    EXPECT_FALSE(file->isFolder());
    EXPECT_EQ(file->getName(), wxS("b.txt"));
    EXPECT_EQ(vanto::strictCast<CFile>(file)->getSize(), 10u);
    // The fake drive is not mounted: its path joined with the name.
    EXPECT_EQ(file->getFileName().GetFullPath(),
              wxString::FromUTF8(CFakeDriveSet::path(kDvdPlusRwWithData)) + wxS("/b.txt"));
}

TEST_F(AnvilEngine, ANestedProjectIsWrittenWithItsTitleAndReportsAsItGoes) {
    const P<IDataProject> project = m_anvil->createDataProject();
    const P<CDataVolume> volume = project->getVolume();
    volume->setTitle(wxS("TW_HOLIDAY"));
    volume->setUdfVersion(1);
    // The keys are the paths on the disc. The contents serve twice, for writing the source files
    // and for comparing the files extracted from the image.
    std::map<std::string, std::string> expected{
        {"readme.txt", "read me\n"},
        {"photos/beach.raw", pattern(300'000, 1)},
        {"photos/2026/summer/sunset.raw", pattern(1'500'000, 2)},
        {"photos/2026/notes.txt", "sand\n"},
    };
    const P<CFolder> root = volume->getRoot();
    root->addItem(file("readme.txt", expected["readme.txt"]));
    // A folder needs no source: the empty file name says that nothing on the hard disk stands
    // behind it.
    const P<CFolder> photos = newObject<CFolder>(wxS("photos"), wxFileName());
    root->addItem(photos);
    photos->addItem(file("photos/beach.raw", expected["photos/beach.raw"]));
    const P<CFolder> year = newObject<CFolder>(wxS("2026"), wxFileName());
    photos->addItem(year);
    const P<CFolder> summer = newObject<CFolder>(wxS("summer"), wxFileName());
    year->addItem(summer);
    summer->addItem(
        file("photos/2026/summer/sunset.raw", expected["photos/2026/summer/sunset.raw"]));
    year->addItem(file("photos/2026/notes.txt", expected["photos/2026/notes.txt"]));
    CWriteEventRecorder recorder;
    writeToBlankDvdR(*project, recorder);
    const auto& records = recorder.records();
    // Start, at least one progress report and end; the check also makes front() below valid.
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().type, EVT_PROJECT_WRITE_START);
    EXPECT_TRUE(recorder.end().success);
    EXPECT_FALSE(recorder.end().cancelled);

    // The first report of every phase, then every 21st within it.
    std::vector<ProgressTap::Report> passed;
    std::int32_t lastPhase = 0;
    int counter = 0;
    for (const ProgressTap::Report& report : ProgressTap::taken()) {
        // A new phase lifts the counter over the limit, so its first report passes and sets it to
        // 0. The next 20 count from 1 to 20 and are held back, and the one after reaches 21 and
        // passes. Of 50 reports in one phase, numbers 1, 22 and 43 go through.
        counter = report.phase == lastPhase ? counter + 1 : 10000;
        lastPhase = report.phase;
        if (counter > 20) {
            passed.push_back(report);
            counter = 0;
        }
    }
    const auto progress = recorder.progress();
    // The write is over, so both lists are complete and must agree in number, order and value.
    ASSERT_EQ(progress.size(), passed.size());
    ASSERT_GE(progress.size(), 2u);
    for (std::size_t index = 0; index < progress.size(); ++index) {
        EXPECT_EQ(progress[index].phase, passed[index].phase) << index;
        EXPECT_DOUBLE_EQ(progress[index].value, passed[index].value) << index;
    }
    EXPECT_EQ(progress.front().phase, PELK_PHASE_PREPARING);

    // The skip comes this late so that the events are checked even where the tools are missing.
    if (!haveTool("7z") || !haveTool("isoinfo")) {
        GTEST_SKIP() << "7z or isoinfo is not installed";
    }
    const stdfs::path image = saveMedium(pelk2::testsupport::kBlankDvdR, "nested.iso");
    const stdfs::path out = m_folder / "extracted";
    int status = 0;
    const std::string log = run("7z x -y -o" + quoted(out) + " " + quoted(image), &status);
    ASSERT_EQ(status, 0) << log;
    for (const auto& [path, bytes] : expected) {
        EXPECT_EQ(readText(out / path), bytes) << path;
    }
    const std::string description = run("isoinfo -d -i " + quoted(image), &status);
    ASSERT_EQ(status, 0) << description;
    EXPECT_NE(description.find("Volume id: TW_HOLIDAY"), std::string::npos) << description;

    // Read in the drive again, the disc holds what was written.
    const P<IDisc> written = freshDisc(pelk2::testsupport::kBlankDvdR);
    EXPECT_FALSE(written->isEmpty());
    EXPECT_TRUE(written->hasData());
}

// A title longer than the medium takes is shortened to it, not dropped: the disc carries the
// first 32 characters (16 with Joliet) and the volume shows that title afterwards.
TEST_F(AnvilEngine, ATitleTooLongForTheMediumIsShortenedToIt) {
    if (!haveTool("isoinfo")) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    const P<IDataProject> project = m_anvil->createDataProject();
    const P<CDataVolume> volume = project->getVolume();
    // The title has 37 characters, more than either limit. Cut to 16 it reads "SUMMER_HOLIDAY_2".
    volume->setTitle(wxS("SUMMER_HOLIDAY_2026_PHOTOS_AND_VIDEOS"));
    volume->getRoot()->addItem(file("readme.txt", "read me\n"));
    CWriteEventRecorder recorder;
    writeToBlankDvdR(*project, recorder);
    EXPECT_TRUE(recorder.end().success);
    // The title is read after the write because writing puts the shortened one back into the
    // volume; the image is then compared with exactly that text.
    const wxString shortened = volume->getTitle();
    ASSERT_TRUE(shortened.length() == 16 || shortened.length() == 32) << shortened;
    EXPECT_TRUE(wxString(wxS("SUMMER_HOLIDAY_2026_PHOTOS_AND_VIDEOS")).StartsWith(shortened));
    int status = 0;
    const stdfs::path image = saveMedium(pelk2::testsupport::kBlankDvdR, "long-title.iso");
    const std::string description = run("isoinfo -d -i " + quoted(image), &status);
    ASSERT_EQ(status, 0) << description;
    EXPECT_NE(description.find("Volume id: " + std::string(shortened.utf8_str())),
              std::string::npos)
        << description;
}

TEST(AnvilTitle, ATitleIsShortenedToTheLimitWithoutCuttingAPair) {
    EXPECT_EQ(shortenedTitle(u"HOLIDAY", 16), u"HOLIDAY");
    EXPECT_EQ(shortenedTitle(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16), u"ABCDEFGHIJKLMNOP");
    // The limit counts UTF-16 units. The 15 letters and the pair make 17, and a cut at 16 would
    // split the pair, so it is dropped whole and 15 units remain. In the next case 14 + 2 = 16
    // just fits.
    EXPECT_EQ(shortenedTitle(u"ABCDEFGHIJKLMNO\U0001F600", 16), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(shortenedTitle(u"ABCDEFGHIJKLMN\U0001F600", 16), u"ABCDEFGHIJKLMN\U0001F600");
    // A limit of 0 means that there is no limit, not that the title is emptied.
    EXPECT_EQ(shortenedTitle(u"ANY", 0), u"ANY");
}

TEST_F(AnvilEngine, AVideoTsFolderGetsTheSectorsItsLayoutPlans) {
    if (!haveTool("isoinfo")) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    const stdfs::path videoTs = m_folder / "dvd" / "VIDEO_TS";
    pelk2::testsupport::writeVideoTsFolder(videoTs);
    const P<IDataProject> project = m_anvil->createDataProject();
    project->setType(12);
    project->getVolume()->setVideoTsFolder(
        wxFileName::DirName(wxString::FromUTF8(videoTs.string())));
    // An ordinary file beside the video folder shows that both kinds of content reach the same
    // disc.
    project->getVolume()->getRoot()->addItem(file("notes.txt", "notes\n"));
    CWriteEventRecorder recorder;
    writeToBlankDvdR(*project, recorder);
    ASSERT_TRUE(recorder.end().success);

    const stdfs::path image = saveMedium(pelk2::testsupport::kBlankDvdR, "video.iso");
    int status = 0;
    const std::string listing = run("isoinfo -l -i " + quoted(image), &status);
    ASSERT_EQ(status, 0) << listing;
    // "... [    293 00]  VIDEO_TS.IFO;1"
    const std::regex line(R"(\[\s*(\d+)\s+\d+\]\s+([A-Z0-9_.]+);1)");
    std::map<std::string, std::int64_t> sectors;
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it) {
        // The second group of the match is the name without its version, the first the sector at
        // which the file starts.
        sectors[(*it)[2]] = std::stoll((*it)[1]);
    }
    // Presence is checked before reading, because operator[] would quietly add a missing name with
    // sector 0.
    ASSERT_TRUE(sectors.contains("VIDEO_TS.IFO")) << listing;
    for (const auto& planned : pelk2::testsupport::kVideoTsOffsets) {
        ASSERT_TRUE(sectors.contains(planned.name)) << planned.name << "\n" << listing;
        // Where the folder as a whole lands is up to the engine, so only distances from
        // VIDEO_TS.IFO are compared with the plan.
        EXPECT_EQ(sectors[planned.name] - sectors["VIDEO_TS.IFO"], planned.sector) << planned.name;
    }
    // The listing shows plain ISO 9660 names, which are in capitals.
    EXPECT_NE(listing.find("NOTES.TXT"), std::string::npos) << listing;
    EXPECT_TRUE(freshDisc(pelk2::testsupport::kBlankDvdR)->hasVideo());
}

TEST_F(AnvilEngine, ACancelledWriteEndsCancelledAndWithoutSuccess) {
    const P<IDataProject> project = m_anvil->createDataProject();
    // 48 << 20 is 50,331,648 bytes, enough for the write to be still under way when it is
    // cancelled.
    project->getVolume()->getRoot()->addItem(file("big.raw", pattern(48 << 20, 3)));
    const P<IDisc> disc = freshDisc(pelk2::testsupport::kBlankDvdR);
    const P<IDataProjectWriter> writer = disc->createWriter();
    CWriteEventRecorder recorder;
    ASSERT_TRUE(writer->writeData(project.get(), &recorder, 0));
    // Cancelled once the engine reports that it writes.
    ASSERT_TRUE(runEventsUntil(
        [&recorder] {
            for (const auto& record : recorder.progress()) {
                if (record.phase == PELK_PHASE_WRITING) {
                    return true;
                }
            }
            // An early end also stops the wait, so that the check below fails with its own message
            // and not after a minute.
            return recorder.ended();
        },
        60s));
    ASSERT_FALSE(recorder.ended()) << "the write ended before it could be cancelled";
    EXPECT_FALSE(writer->isFinished());
    writer->cancel();
    // Cancelling is a request: the end is still reported through the event loop and has to be
    // waited for.
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 60s));
    EXPECT_FALSE(recorder.end().success);
    EXPECT_TRUE(recorder.end().cancelled);
    EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 10s));
}

TEST_F(AnvilEngine, TheDvdPlusRwIsErasedAndTheCdRIsNot) {
    using namespace pelk2::testsupport;
    {
        CWriteEventRecorder recorder;
        const P<IDataProjectWriter> writer = wrappedDrive(kBlankCdR)->getDisc()->createWriter();
        // A disc that cannot be erased is refused by the call itself, so no worker starts and no
        // event may follow.
        EXPECT_FALSE(writer->erase(&recorder, 0, false));
        EXPECT_TRUE(writer->isFinished());
        // The condition is never true and the time is zero, so the call just gives events already
        // queued the chance to reach the recorder before it is checked.
        runEventsUntil([] { return false; }, 0s);
        EXPECT_TRUE(recorder.records().empty());
    }
    CWriteEventRecorder recorder;
    const P<IDisc> disc = freshDisc(kDvdPlusRwWithData);
    // The medium must hold something first, or finding it empty at the end would prove nothing.
    ASSERT_FALSE(disc->isEmpty());
    const P<IDataProjectWriter> writer = disc->createWriter();
    ASSERT_TRUE(writer->erase(&recorder, 0, false)) << m_anvil->getLastErrorText();
    ASSERT_TRUE(runEventsUntil([&recorder] { return recorder.ended(); }, 120s));
    EXPECT_TRUE(recorder.end().success);
    const auto progress = recorder.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().phase, PELK_PHASE_ERASING);
    EXPECT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 10s));
    EXPECT_TRUE(freshDisc(kDvdPlusRwWithData)->isEmpty());
}

TEST_F(AnvilEngine, AWriteWithoutHandlerRunsToItsEnd) {
    const P<IDataProject> project = m_anvil->createDataProject();
    project->getVolume()->getRoot()->addItem(file("quiet.txt", "quiet\n"));
    const P<IDataProjectWriter> writer = freshDisc(pelk2::testsupport::kBlankDvdR)->createWriter();
    ASSERT_TRUE(writer->writeData(project.get(), nullptr, 0));
    // Without a handler no end event can be seen, so isFinished() is the only sign that the write
    // is over.
    ASSERT_TRUE(runEventsUntil([&writer] { return writer->isFinished(); }, 120s));
    EXPECT_FALSE(freshDisc(pelk2::testsupport::kBlankDvdR)->isEmpty());
}

TEST_F(AnvilEngine, AFileThatCannotBeAddedFailsTheWrite) {
    const P<IDataProject> project = m_anvil->createDataProject();
    const P<CFolder> root = project->getVolume()->getRoot();
    root->addItem(file("here.txt", "here\n"));
    const P<CFolder> folder = newObject<CFolder>(wxS("gone"), wxFileName());
    root->addItem(folder);
    // The path is never created, so the engine meets a source file that does not exist, one folder
    // below the root.
    const stdfs::path missing = m_folder / "source" / "missing.txt";
    folder->addItem(
        newObject<CFile>(wxS("missing.txt"), wxFileName(wxString::FromUTF8(missing.string())), 4));
    CWriteEventRecorder recorder;
    const P<IDataProjectWriter> writer = freshDisc(pelk2::testsupport::kBlankDvdR)->createWriter();
    // The failure comes up while the project is being filled, before anything is written. It is
    // therefore the call that returns false, and no start or end is reported.
    EXPECT_FALSE(writer->writeData(project.get(), &recorder, 0));
    EXPECT_TRUE(writer->isFinished());
    EXPECT_NE(m_anvil->getLastErrorText(), wxS("No error occurred."));
    // The wrapper's text only tells the kind of error; the engine's own text names the file.
    EXPECT_NE(pelktest::narrow(PELK_GetLastErrorTextW()).find("missing.txt"), std::string::npos)
        << pelktest::narrow(PELK_GetLastErrorTextW());
    runEventsUntil([] { return false; }, 0s);
    EXPECT_TRUE(recorder.records().empty());
    // The blank disc must be untouched, although here.txt could have been written.
    EXPECT_TRUE(freshDisc(pelk2::testsupport::kBlankDvdR)->isEmpty());
}

}  // namespace
}  // namespace common::anvil::wx
