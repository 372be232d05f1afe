// The status and result texts of jobs that write several discs and their disc counters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/MultiDiscJob.h"
#include "kelvad/app/tests/StarterTestSupport.h"

namespace {

// A multi-disc manager with a status text, an estimate and a step that follows the asked one
// unless it is told to stay.
class CFakeManager : public IMultiDiscManager {
public:
    std::u16string GetDiscStatusText() override { return status; }
    std::vector<SDiscEstimate> EstimateDiscsNeeded(std::int32_t discType) override {
        askedType = discType;
        return estimate;
    }
    bool WritesSeveralDiscs() override { return several; }
    void GoToStep(std::int32_t value) override {
        // A stuck manager ignores the request without an error, so a caller notices only by
        // reading GetStep afterwards.
        if (!stuck) {
            step = value;
        }
    }
    std::int32_t GetStep() override { return step; }
    vorx::Ref<vorx::IProject> TakeNextDiscProject() override { return {}; }
    vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() override { return {}; }

    std::u16string status = u"1.2 GB to archive";
    std::vector<SDiscEstimate> estimate;
    std::int32_t askedType = -99;
    bool several = true;
    bool stuck = false;
    std::int32_t step = 1;
};

// Holds the project and the managers that a view refers to. The view takes a pointer to the
// project and a lambda that captures this, so the job must outlive its views and stay in place
// while one is in use.
struct SJob {
    SProjectState project;
    std::map<std::int32_t, std::shared_ptr<CFakeManager>> managers;

    SMultiDiscView view(std::int32_t type, bool withoutDisc = false, std::int32_t medium = -1) {
        SMultiDiscView v;
        v.projectType = type;
        v.project = &project;
        v.withoutDisc = withoutDisc;
        v.mediumDiscType = medium;
        // Looks in the map at each call, so a manager added or erased later counts; a type that is
        // not in the map gives null.
        v.managerOfType = [this](std::int32_t t) -> std::shared_ptr<IMultiDiscManager> {
            const auto found = managers.find(t);
            return found == managers.end() ? nullptr : found->second;
        };
        // The application fills its placeholders; here the medium is a DVD.
        v.expand = [](const vanto::String& text) {
            return text.replaceAll(vanto::String("%MEDIUMTYPE%"), vanto::String("DVD"))
                .replaceAll(vanto::String("%IMPORTANTDTCS%"), vanto::String("CD/DVD"));
        };
        return v;
    }
};

std::string s(const vanto::String& text) {
    return text.toStdString();
}

// Types 15, 32 and 33 pass on their manager's text, type 16 has none, and types 1 and 7 get theirs
// from the counters. The text counts from one: discCurrent 1 with discTotal 3 is shown as DVD #2
// of 3.
TEST(MultiDiscTexts, StatusOfTheDiscBeingWritten) {
    SJob job;
    job.project.discTotal = 3;
    job.project.discCurrent = 1;
    job.managers[15] = std::make_shared<CFakeManager>();
    job.managers[32] = std::make_shared<CFakeManager>();
    job.managers[32]->status = u"Insert Disc #2";
    job.managers[33] = std::make_shared<CFakeManager>();
    job.managers[33]->status = u"Insert Disc #2 - to archive 700 MB";
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(1))), "DVD #2 of 3");
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(16))), "");
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(15))), "1.2 GB to archive");
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(32))), "Insert Disc #2");
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(33))), "Insert Disc #2 - to archive 700 MB");
    EXPECT_EQ(s(multiDiscStatusText(job.view(16))), "");
    EXPECT_EQ(s(multiDiscStatusText(job.view(7))), "DVD #2 of 3");
    // A type without its manager has no status.
    job.managers.erase(32);
    EXPECT_EQ(s(multiDiscCurrentStatus(job.view(32))), "");
}

// For type 15 multiDiscStatusText adds the manager's estimate to its status text. Entries are
// joined with commas and an "or" before the last, and a count of 1 takes the singular name, as in
// 1 Blu-ray Disc, 3 DVDs or 12 CDs.
TEST(MultiDiscTexts, BackupStatusCarriesTheEstimate) {
    using E = IMultiDiscManager::SDiscEstimate;
    const std::vector<E> entries = {
        {1, u"Blu-ray Disc", u"Blu-ray Discs"}, {3, u"DVD", u"DVDs"}, {12, u"CD", u"CDs"}};
    struct {
        std::size_t count;
        const char* text;
    } const cases[] = {
        {3, "1.2 GB to archive - at the most needed: 1 Blu-ray Disc, 3 DVDs or 12 CDs"},
        {2, "1.2 GB to archive - at the most needed: 1 Blu-ray Disc or 3 DVDs"},
        {1, "1.2 GB to archive - at the most needed: 1 Blu-ray Disc"},
        {0, "1.2 GB to archive - at the most needed: "},
    };
    for (const auto& c : cases) {
        SJob job;
        job.managers[15] = std::make_shared<CFakeManager>();
        job.managers[15]->estimate.assign(entries.begin(), entries.begin() + c.count);
        EXPECT_EQ(s(multiDiscStatusText(job.view(15, false, 7))), c.text);
        EXPECT_EQ(job.managers[15]->askedType, 7);
    }
    // Written to an image file or a folder: no estimate.
    SJob image;
    image.managers[15] = std::make_shared<CFakeManager>();
    image.managers[15]->estimate = entries;
    EXPECT_EQ(s(multiDiscStatusText(image.view(15, true))), "1.2 GB to archive");
}

TEST(MultiDiscTexts, ResultTexts) {
    SJob job;
    job.project.discTotal = 3;
    // All discs are done, so the text for type 1 reads 3 of 3; unlike the status text it does not
    // go one above the counter.
    job.project.discCurrent = 3;
    struct {
        std::int32_t type;
        const char* success;
        // The failed text depends on the type alone and needs no view; it is empty for types 16
        // and 1.
        const char* failed;
    } const cases[] = {
        {15, "Recorded backup archives successfully.", "Recording of backup archives failed."},
        {16, "Restored backed up files and folders successfully.", ""},
        {32, "Recorded data discs successfully.", "Recording of data discs failed."},
        {33, "Recorded data discs successfully.", "Recording of data discs failed."},
        {1, "Recorded 3 of 3 CD/DVD successfully.", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s(multiDiscSuccessMessage(job.view(c.type))), c.success) << c.type;
        EXPECT_EQ(s(multiDiscFailedMessage(c.type)), c.failed) << c.type;
    }
}

// advancePlainDisc adds one to discCurrent and answers whether another disc follows. With a total
// of 3 the answers are true, true, false.
TEST(MultiDiscCounters, PlainJobsCountUpToTheTotal) {
    SProjectState one;
    EXPECT_FALSE(advancePlainDisc(one));
    EXPECT_EQ(one.discCurrent, 1);
    EXPECT_EQ(one.discNext, -1);
    SProjectState three;
    three.discTotal = 3;
    EXPECT_TRUE(advancePlainDisc(three));
    EXPECT_EQ(three.discCurrent, 1);
    EXPECT_EQ(three.discNext, 2);
    EXPECT_TRUE(advancePlainDisc(three));
    EXPECT_FALSE(advancePlainDisc(three));
    EXPECT_EQ(three.discCurrent, 3);
    // A call after the last disc must not count past the total.
    EXPECT_FALSE(advancePlainDisc(three));
    EXPECT_EQ(three.discCurrent, 3);
}

// advanceRestoreDisc moves discNext into discCurrent and stores the reader's number as the new
// next, so disc numbers can jump: current 0 and next 2 become 2 and 4 when the reader gives 4.
TEST(MultiDiscCounters, RestoresFollowTheirReader) {
    SProjectState project;
    project.discCurrent = 0;
    project.discNext = 2;
    EXPECT_TRUE(advanceRestoreDisc(project, 4));
    EXPECT_EQ(project.discCurrent, 2);
    EXPECT_EQ(project.discNext, 4);
    // No change: the counters stay and the answer follows the unchanged next number.
    EXPECT_TRUE(advanceRestoreDisc(project, IRestoreDiscReader::kNoChange));
    EXPECT_EQ(project.discCurrent, 2);
    EXPECT_EQ(project.discNext, 4);
    EXPECT_FALSE(advanceRestoreDisc(project, IRestoreDiscReader::kLastDisc));
    // The stored next number is now the one left by kLastDisc, so the same kNoChange that answered
    // true after disc 4 answers false.
    EXPECT_FALSE(advanceRestoreDisc(project, IRestoreDiscReader::kNoChange));
}

// advanceManagedDisc sends the manager to the given step and answers true only if it arrives
// there. The two flags say whether the job writes without a disc and whether each part gets its
// own file.
TEST(MultiDiscCounters, ManagedJobsGoToTheManagersNextDiscStep) {
    CFakeManager manager;
    SProjectState project;
    EXPECT_TRUE(advanceManagedDisc(manager, 2, false, false, project));
    EXPECT_EQ(manager.step, 2);
    EXPECT_EQ(project.discCurrent, 1);
    EXPECT_EQ(project.discNext, 2);
    // A manager that does not reach the step ends the job.
    manager.stuck = true;
    manager.step = 1;
    EXPECT_FALSE(advanceManagedDisc(manager, 3, false, false, project));
    EXPECT_EQ(project.discNext, 2);
    // Writing to an image or folder never asks for another disc.
    manager.stuck = false;
    EXPECT_FALSE(advanceManagedDisc(manager, 2, true, false, project));
    // The manager is free to move again, so a step still at 1 shows that it was not sent to 2.
    EXPECT_EQ(manager.step, 1);
    EXPECT_EQ(project.discCurrent, 2);
    // Unless each part goes into a file of its own: the manager steps to its next part.
    EXPECT_TRUE(advanceManagedDisc(manager, 2, true, true, project));
    EXPECT_EQ(manager.step, 2);
    EXPECT_EQ(project.discCurrent, 3);
    // discNext is not always discCurrent plus one: the first call left 1 and 2, but here both are
    // 3.
    EXPECT_EQ(project.discNext, 3);
}

// partFilePath puts the number before the last extension of the file name. Dots in a folder's name
// do not count, so /x/my.discs/Data gets its number at the end, and Data.tar.iso keeps .tar ahead
// of the number.
TEST(MultiDiscCounters, EachPartFileHasItsNumberBeforeTheExtension) {
    struct SCase {
        const char16_t* chosen;
        std::int32_t part;
        const char16_t* file;
    };
    const SCase cases[] = {
        {u"/x/Data.iso", 1, u"/x/Data (#1).iso"},
        {u"/x/Data.iso", 12, u"/x/Data (#12).iso"},
        {u"/x/Data", 2, u"/x/Data (#2)"},
        {u"/x/my.discs/Data", 3, u"/x/my.discs/Data (#3)"},
        {u"/x/my.discs/Data.iso", 2, u"/x/my.discs/Data (#2).iso"},
        {u"/x/Data.tar.iso", 1, u"/x/Data.tar (#1).iso"},
        {u"/x/Daten \u00fcber.iso", 2, u"/x/Daten \u00fcber (#2).iso"},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(vanto::String(entry.chosen).toStdString());
        EXPECT_EQ(partFilePath(vanto::String(entry.chosen), entry.part).toStdU16String(),
                  std::u16string(entry.file));
    }
}

// Files that exist keep their content: the part's counter skips them, and the parts that follow
// count on from there.
TEST(MultiDiscCounters, PartFilesNeverOverwriteAnExistingFile) {
    const CScratchFolder folder;
    const std::filesystem::path chosen = folder.path() / "Data.iso";
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    write(folder.path() / "Data (#2).iso", "an earlier disc");
    // The link's target does not exist. A check that follows links would take #4 as free, and
    // writing there would create the target through the link.
    std::filesystem::create_symlink(folder.path() / "gone", folder.path() / "Data (#4).iso");
    std::vector<std::string> names;
    // Part 1 gets #1. Part 2 finds #2 taken and gets #3. Part 3 finds #3 from the round before and
    // the link at #4, and gets #5.
    for (std::int32_t part = 1; part <= 3; ++part) {
        const vanto::String file =
            freePartFilePath(vanto::String::fromUTF8Bytes(chosen.string()), part);
        const std::filesystem::path path(file.toStdU16String());
        names.push_back(path.filename().string());
        // Each part has to be written before the next name is asked for, as the files on disk are
        // what moves the numbers on.
        write(path, "part " + std::to_string(part));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Data (#1).iso", "Data (#3).iso", "Data (#5).iso"}));
    std::ifstream earlier(folder.path() / "Data (#2).iso", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier disc");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "Data (#4).iso"));
}

}  // namespace
