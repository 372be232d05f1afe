/*
 * Fills data projects with generated files, writes them in fake drives and checks the result from
 * several sides: the answer and last error, the progress calls kept by a Recorder, and the medium,
 * saved as an image for 7z or isoinfo or opened as a disc again. dataProject carries the common
 * path: open the disc of a slot, aim a project at it, fill the virtual disc and attach the
 * recorder. Erase projects are set up by their own tests. The project gets a bare pointer to its
 * Recorder, so the recorder has to outlive the write.
 */
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "pelk2/tests/PelkTestSupport.h"

// Data projects written onto the fake blank DVD-R and rewritables erased, as the engine's
// writer does it: phases and progress reported, a cancel honoured, and what lands on the
// medium read back with outside tools.

namespace {

using namespace pelktest;
using pelk2::testsupport::FakeSlot;

struct Progress {
    int phase;
    double value;
};

// Records every progress call; answers 0 (cancel) at call number cancelAt (counted from 1)
// when it is set.
struct Recorder {
    std::vector<Progress> calls;
    // Counted within cancelInPhase and not over all calls: with the writing phase and 3, the third
    // writing report cancels, however many preparing reports came before. While cancelInPhase is
    // 0, this value is not looked at.
    int cancelAt = 0;
    int cancelInPhase = 0;

    // Static because the interface takes a plain function and a user pointer, through which the
    // recorder is found again. The call is recorded before the decision, so a cancelled write has
    // the cancelling call as its last entry.
    static int callback(void* user, int reserved, int phase, double progress) {
        auto* self = static_cast<Recorder*>(user);
        EXPECT_EQ(reserved, 0);
        self->calls.push_back({phase, progress});
        // The counter is raised after the phase has matched and is not reset, so a recorder that
        // cancels serves one write.
        if (self->cancelInPhase != 0 && phase == self->cancelInPhase &&
            ++self->seenInPhase == self->cancelAt) {
            return 0;
        }
        return 1;
    }
    // Folds runs of equal phases into one entry: preparing, writing, writing, closing gives three.
    // A phase that came back later would be listed a second time, so comparing the result also
    // checks the order.
    std::vector<int> phases() const {
        std::vector<int> out;
        for (const Progress& p : calls) {
            if (out.empty() || out.back() != p.phase) {
                out.push_back(p.phase);
            }
        }
        return out;
    }
    int seenInPhase = 0;
};

std::string pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // i * 31 repeats every 256 bytes; i >> 11 adds one for each 2048-byte sector and the seed
        // shifts the whole file. With seed 1, byte 0 is 7 and byte 2048 is 8, so neighbouring
        // sectors and files of different seeds differ.
        bytes[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 11)) & 0xFF);
    }
    return bytes;
}

class PelkWriteTest : public PelkTest {
protected:
    // m_target goes first because the base class expects no live handles at the end of its own
    // TearDown, and a member would be destroyed only after that.
    void TearDown() override {
        m_target = Handle();
        PelkTest::TearDown();
    }
    // A data project aimed at the blank DVD-R whose virtual disc holds the files (path on
    // disc -> bytes), their folders made first.
    Handle dataProject(const std::map<std::string, std::string>& files, Recorder* recorder,
                       FakeSlot slot = pelk2::testsupport::kBlankDvdR) {
        // A second call in the same test releases the disc kept from the first, unless the test
        // has moved it out.
        m_target = disc(slot);
        Handle project(PELK_CreateDataProject(m_instance.get()));
        EXPECT_EQ(PELK_ProjectSetDestDisc(project.get(), m_target.get()), 1);
        const Handle virtualDisc(PELK_ProjectGetVirtualDisc(project.get()));
        std::vector<std::string> made;
        for (const auto& [path, bytes] : files) {
            // Cuts the path at each slash, so parents come before children: "docs/deep/nested.bin"
            // asks for "docs" and then "docs/deep". A folder whose parent is missing would be
            // refused, and so would one created twice, which is what the list of made folders
            // prevents.
            for (size_t slash = path.find('/'); slash != std::string::npos;
                 slash = path.find('/', slash + 1)) {
                const std::string folder = path.substr(0, slash);
                if (std::find(made.begin(), made.end(), folder) == made.end()) {
                    made.push_back(folder);
                    EXPECT_EQ(PELK_DiscDataCreateFolderW(virtualDisc.get(), u16(folder).c_str()), 1)
                        << folder;
                }
            }
            // The source stays in the scratch folder since its bytes are read during the write;
            // removing it in between makes the write fail.
            const stdfs::path source = m_folder / "source" / path;
            writeText(source, bytes);
            EXPECT_EQ(PELK_DiscDataAddFileW(virtualDisc.get(), u16(source.string()).c_str(),
                                            u16("/" + path).c_str()),
                      1)
                << path;
        }
        if (recorder) {
            PELK_ProjectSetProgressCallback(project.get(), &Recorder::callback, recorder);
        }
        return project;
    }
    // The disc opened by the latest dataProject call, held until it is replaced, moved out or
    // released in TearDown.
    Handle m_target;
};

TEST_F(PelkWriteTest, ADataProjectOnTheBlankDvdRExtractsByteIdentical) {
    // Covers a file in the root, nested folders and an empty file. 70,000 bytes are 34 sectors and
    // 368 bytes, so a last sector that is not cut to the file's length would show.
    const std::map<std::string, std::string> files = {
        {"top.dat", pattern(70'000, 1)},
        {"docs/readme.txt", "read me\n"},
        {"docs/deep/nested.bin", pattern(300'000, 2)},
        {"docs/deep/empty.txt", ""},
    };
    Recorder recorder;
    const Handle project = dataProject(files, &recorder);
    {
        // dataProject has already released its own handle to the virtual disc. Asking the project
        // again has to reach the same content, for the title set here is looked for on the written
        // medium.
        const Handle virtualDisc(PELK_ProjectGetVirtualDisc(project.get()));
        ASSERT_EQ(PELK_DiscDataSetTitleW(virtualDisc.get(), u"Holiday 2026"), 1);
        EXPECT_EQ(narrow(PELK_DiscDataGetTitleW(virtualDisc.get())), "Holiday 2026");
    }
    ASSERT_EQ(PELK_ProjectSetUDFVersion(project.get(), 1), 1);
    ASSERT_EQ(PELK_ProjectWrite(project.get()), 1) << PELK_GetLastError();

    EXPECT_EQ(recorder.phases(),
              (std::vector<int>{PELK_PHASE_PREPARING, PELK_PHASE_WRITING, PELK_PHASE_CLOSING}));
    for (const Progress& p : recorder.calls) {
        EXPECT_GE(p.value, 0.0);
        EXPECT_LE(p.value, 1.0);
    }
    // More than two writing reports means there is at least one between the first and the last, so
    // progress is reported during the phase and not just at its ends.
    EXPECT_GT(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                            [](const Progress& p) { return p.phase == PELK_PHASE_WRITING; }),
              2);

    // The checks that need no outside tool have run by now; what is skipped is the reading back.
    if (!haveTool("7z")) {
        GTEST_SKIP() << "7z is not installed";
    }
    const stdfs::path image = m_folder / "written.iso";
    ASSERT_TRUE(m_drives->saveMedium(pelk2::testsupport::kBlankDvdR, image));
    int status = 0;
    const stdfs::path out = m_folder / "out";
    // 7z wants the folder directly after -o, without a space, and -y answers its questions so that
    // the run cannot wait for input.
    const std::string log = run("7z x -y -o" + quoted(out) + " " + quoted(image), &status);
    ASSERT_EQ(status, 0) << log;
    for (const auto& [path, bytes] : files) {
        EXPECT_EQ(readText(out / path), bytes) << path;
    }
    const std::string listing = run("7z l " + quoted(image));
    EXPECT_NE(listing.find("Holiday 2026"), std::string::npos) << listing;
}

TEST_F(PelkWriteTest, TheBlankCdRTakesAProjectWithTheDefaultSettings) {
    // Skipped before the write here, since the content check rests on 7z.
    if (!haveTool("7z")) {
        GTEST_SKIP() << "7z is not installed";
    }
    const std::string bytes = pattern(50'000, 4);
    const Handle project =
        dataProject({{"music/list.txt", bytes}}, nullptr, pelk2::testsupport::kBlankCdR);
    // The tray is the one setting changed; speed, UDF version and title stay as the project was
    // created with them.
    ASSERT_EQ(PELK_ProjectSetWriteOpenTray(project.get(), 1), 1);
    ASSERT_EQ(PELK_ProjectWrite(project.get()), 1) << narrow(PELK_GetLastErrorTextW());
    EXPECT_TRUE(m_drives->drive(pelk2::testsupport::kBlankCdR).trayOpen());
    const stdfs::path image = m_folder / "cd.iso";
    ASSERT_TRUE(m_drives->saveMedium(pelk2::testsupport::kBlankCdR, image));
    int status = 0;
    const std::string log =
        run("7z x -y -o" + quoted(m_folder / "cd") + " " + quoted(image), &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(readText(m_folder / "cd" / "music" / "list.txt"), bytes);
}

TEST_F(PelkWriteTest, AFileGoneBeforeTheWriteFailsItBeforeABlockIsWritten) {
    Recorder recorder;
    const Handle project = dataProject({{"kept.txt", "kept"}, {"gone.txt", "gone"}}, &recorder);
    // The file goes after the project has accepted it, so it is the write that has to notice.
    stdfs::remove(m_folder / "source" / "gone.txt");
    EXPECT_EQ(PELK_ProjectWrite(project.get()), 0);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_READ_INPUT);
    EXPECT_NE(narrow(PELK_GetLastErrorTextW()).find("gone.txt"), std::string::npos)
        << narrow(PELK_GetLastErrorTextW());
    // The preparing phase is the last one reached and the disc is still blank: the missing file is
    // found before the medium is touched, which on a DVD-R could not be undone.
    EXPECT_EQ(recorder.phases(), std::vector<int>{PELK_PHASE_PREPARING});
    EXPECT_EQ(m_drives->drive(pelk2::testsupport::kBlankDvdR).disc().status,
              platform::scsi::fake::DiscStatus::blank);
}

TEST_F(PelkWriteTest, TheChosenSpeedReachesTheDrive) {
    const Handle project = dataProject({{"a.bin", pattern(20'000, 5)}}, nullptr);
    const double* speeds = PELK_ProjectGetWriteSpeedList(project.get(), 1);
    ASSERT_TRUE(speeds && speeds[0] > 0.0);
    // The value is copied out of the list, so the later calls on the project cannot change what
    // the rate is compared with.
    const double slowest = speeds[0];
    ASSERT_EQ(PELK_ProjectSetWriteSpeed(project.get(), slowest, 1), 1);
    ASSERT_EQ(PELK_ProjectWrite(project.get()), 1) << narrow(PELK_GetLastErrorTextW());
    // SET STREAMING's write rate (kB/s, bytes 20-23) asks for the slowest speed: 1385 kB/s
    // make 1x on DVD.
    const std::vector<uint8_t> sent = m_drives->drive(pelk2::testsupport::kBlankDvdR).streaming();
    ASSERT_GE(sent.size(), 24u);
    // The four bytes are big-endian: 1385 kB/s would arrive as 00 00 05 69, and 5 * 256 + 105 is
    // 1385. The size check above covers the highest index, 23, and the comparison leaves one
    // percent for rounding.
    const uint32_t rate =
        uint32_t{sent[20]} << 24 | uint32_t{sent[21]} << 16 | uint32_t{sent[22]} << 8 | sent[23];
    EXPECT_NEAR(rate, slowest * 1385, slowest * 1385 * 0.01);
}

// Each write hears only its own progress, also while another one runs on another thread.
TEST_F(PelkWriteTest, TwoWritesAtOnceEachReportToTheirOwnCallback) {
    Recorder dvd;
    Recorder cd;
    const Handle dvdProject = dataProject({{"dvd.bin", pattern(3'000'000, 6)}}, &dvd);
    // Takes the DVD out of m_target, where the next dataProject call would release it while its
    // project still has to be written.
    const Handle dvdTarget = std::move(m_target);
    const Handle cdProject =
        dataProject({{"cd.bin", pattern(1'000'000, 7)}}, &cd, pelk2::testsupport::kBlankCdR);
    int dvdResult = -1;
    std::thread other([&] { dvdResult = PELK_ProjectWrite(dvdProject.get()); });
    const int cdResult = PELK_ProjectWrite(cdProject.get());
    // dvdResult and the DVD's recorder are looked at after this join, when neither write is
    // running.
    other.join();
    EXPECT_EQ(dvdResult, 1);
    EXPECT_EQ(cdResult, 1);
    for (const Recorder* r : {&dvd, &cd}) {
        EXPECT_EQ(r->phases(),
                  (std::vector<int>{PELK_PHASE_PREPARING, PELK_PHASE_WRITING, PELK_PHASE_CLOSING}));
        // Within one write the progress of a phase never goes back.
        for (size_t i = 1; i < r->calls.size(); ++i) {
            // Values are compared within a phase; at a change of phase the progress may start
            // again from a lower value.
            if (r->calls[i].phase == r->calls[i - 1].phase) {
                EXPECT_GE(r->calls[i].value, r->calls[i - 1].value);
            }
        }
    }
}

TEST_F(PelkWriteTest, ACallbackAnsweringZeroCancelsTheWrite) {
    // Says which report is answered with 0: the phase, and the number of the call within that
    // phase.
    struct Case {
        const char* name;
        int phase;
        int call;
    };
    const Case cases[] = {
        {"while preparing", PELK_PHASE_PREPARING, 1},
        {"at the first write report", PELK_PHASE_WRITING, 1},
        {"in the middle of the blocks", PELK_PHASE_WRITING, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new blank disc, as a cancelled write may leave the medium started. The
        // framework has already run SetUp and will run the last TearDown, so the pair is called in
        // this order. TearDown also expects no live handles, which holds because the project is
        // local to the loop body.
        TearDown();
        SetUp();
        // Declared before the project, so it is destroyed after it and the callback's pointer
        // stays valid.
        Recorder recorder;
        recorder.cancelInPhase = c.phase;
        recorder.cancelAt = c.call;
        // The file must be large enough for at least three writing reports, or the third case
        // would never cancel.
        const Handle project = dataProject({{"big.bin", pattern(8'000'000, 3)}}, &recorder);
        EXPECT_EQ(PELK_ProjectWrite(project.get()), 0);
        EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_ABORTED);
        // Nothing is reported after the cancel.
        EXPECT_EQ(recorder.calls.back().phase, c.phase);
        // Not complete is the common ground of the cases: one cancels before writing begins, the
        // others once it is under way.
        EXPECT_NE(m_drives->drive(pelk2::testsupport::kBlankDvdR).disc().status,
                  platform::scsi::fake::DiscStatus::complete);
        m_target = Handle();
    }
}

TEST_F(PelkWriteTest, ErasingTheDvdPlusRwLeavesItEmpty) {
    const Handle rewritable = disc(pelk2::testsupport::kDvdPlusRwWithData);
    ASSERT_EQ(PELK_DiscIsEmpty(rewritable.get()), 0);
    const Handle erase(PELK_CreateEraseProject(m_instance.get()));
    ASSERT_EQ(PELK_ProjectSetDestDisc(erase.get(), rewritable.get()), 1);
    Recorder recorder;
    PELK_ProjectSetProgressCallback(erase.get(), &Recorder::callback, &recorder);
    ASSERT_EQ(PELK_ProjectWrite(erase.get()), 1) << PELK_GetLastError();
    // An erase reports a single phase of its own, without preparing or closing, and runs from
    // exactly 0.0 to exactly 1.0.
    EXPECT_EQ(recorder.phases(), std::vector<int>{PELK_PHASE_ERASING});
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front().value, 0.0);
    EXPECT_EQ(recorder.calls.back().value, 1.0);

    // The disc is opened anew because the handle from before the erase stands for the old content.
    const Handle again = disc(pelk2::testsupport::kDvdPlusRwWithData);
    ASSERT_TRUE(again);
    EXPECT_EQ(PELK_DiscIsEmpty(again.get()), 1);
    EXPECT_EQ(PELK_DiscGetComponentCount(again.get()), 0);
    EXPECT_EQ(PELK_DiscGetUsedSpaceFraction(again.get()), 0.0);

    // The disc read before the erase is gone: a project aimed at it is not written.
    const Handle stale(PELK_CreateDataProject(m_instance.get()));
    // The outdated disc is still accepted as destination; the loss is found by the write, which is
    // where the code is expected.
    ASSERT_EQ(PELK_ProjectSetDestDisc(stale.get(), rewritable.get()), 1);
    EXPECT_EQ(PELK_ProjectWrite(stale.get()), 0);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_DEST_DISC_LOST);
}

TEST_F(PelkWriteTest, TheCdRIsNotErasableAndNothingIsReported) {
    const Handle cdR = disc(pelk2::testsupport::kBlankCdR);
    const Handle erase(PELK_CreateEraseProject(m_instance.get()));
    // The refusal leaves the project without a destination. That is why the write below answers
    // PELK_ERROR_NO_DEST_DISC and ends before a first progress call.
    EXPECT_EQ(PELK_ProjectSetDestDisc(erase.get(), cdR.get()), 0);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_DISC_NOT_ERASABLE);
    Recorder recorder;
    PELK_ProjectSetProgressCallback(erase.get(), &Recorder::callback, &recorder);
    EXPECT_EQ(PELK_ProjectWrite(erase.get()), 0);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_DEST_DISC);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(PelkWriteTest, AVideoTsFolderGetsTheSectorsItsLayoutPlans) {
    if (!haveTool("isoinfo")) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    const stdfs::path videoTs = m_folder / "dvd" / "VIDEO_TS";
    pelk2::testsupport::writeVideoTsFolder(videoTs);
    // An ordinary file shares the disc with the video folder, so the layout has to hold with other
    // content beside it.
    const Handle project = dataProject({{"extra/notes.txt", "notes\n"}}, nullptr);
    ASSERT_EQ(PELK_ProjectSetType(project.get(), 12), 1);
    ASSERT_EQ(PELK_DataProjectPrepareVideoTS(project.get(), u16(videoTs.string()).c_str()), 1)
        << narrow(PELK_GetLastErrorTextW());
    ASSERT_EQ(PELK_ProjectWrite(project.get()), 1) << narrow(PELK_GetLastErrorTextW());

    const stdfs::path image = m_folder / "video.iso";
    ASSERT_TRUE(m_drives->saveMedium(pelk2::testsupport::kBlankDvdR, image));
    int status = 0;
    const std::string listing = run("isoinfo -l -i " + quoted(image), &status);
    ASSERT_EQ(status, 0) << listing;
    // "... [    293 00]  VIDEO_TS.IFO;1"
    const std::regex line(R"(\[\s*(\d+)\s+\d+\]\s+([A-Z0-9_.]+);1)");
    std::map<std::string, int64_t> sectors;
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it) {
        sectors[(*it)[2]] = std::stoll((*it)[1]);
    }
    // Asked before operator[], which would add a missing name with sector 0 and let the offsets be
    // computed from it.
    ASSERT_TRUE(sectors.contains("VIDEO_TS.IFO")) << listing;
    const int64_t base = sectors["VIDEO_TS.IFO"];
    for (const auto& expected : pelk2::testsupport::kVideoTsOffsets) {
        ASSERT_TRUE(sectors.contains(expected.name)) << expected.name << "\n" << listing;
        // Sectors are compared relative to VIDEO_TS.IFO, so it does not matter where the folder
        // starts on the disc. With the IFO at 293, a file planned at offset 10 would have to lie
        // at 303.
        EXPECT_EQ(sectors[expected.name] - base, expected.sector) << expected.name;
    }
    EXPECT_NE(listing.find("AUDIO_TS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("NOTES.TXT"), std::string::npos) << listing;

    // Read in the drive again, the disc has a video component beside its data.
    const Handle written = disc(pelk2::testsupport::kBlankDvdR);
    ASSERT_EQ(PELK_DiscGetComponentCount(written.get()), 2);
    EXPECT_EQ(PELK_DiscGetComponentType(written.get(), 0), PELK_COMPONENT_DATA);
    EXPECT_EQ(PELK_DiscGetComponentType(written.get(), 1), PELK_COMPONENT_VIDEO);
}

}  // namespace
