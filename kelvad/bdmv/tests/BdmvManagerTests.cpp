/*
 * Runs CBdmvManager against a real engine manager and real folders under the temporary directory.
 * A test lays out a folder of one-byte files, takes a manager whose question callback records into
 * asked and replies from answers, and drives it with PrepareStep or CheckFolder. The checks then
 * read the recorded questions, the step reached and the directory tree of the engine project. The
 * fixture owns both engine and manager, and the manager has to go before the engine shuts down.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/bdmv/BdmvManager.h"
#include "kelvad/taskpages/tests/ProjectEngineSupport.h"
#include "vorx/engine/EngineManager.h"

// The manager of Blu-ray Video projects with the engine: its questions, the engine project it
// builds from a folder with the user's repairs, and the discs it accepts.

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

struct SAsked {
    std::u16string text;
    std::uint32_t style;
};

std::string narrowOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toUTF8().toStdString();
}

class BdmvManagerTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs side by side from sharing a folder, and one
    // left behind under the same name is cleared first. The folder itself appears with the first
    // make().
    void SetUp() override {
        m_folder = stdfs::temp_directory_path() /
                   ("tw-bdmvm-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        m_engine = Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    }
    // The manager's callback holds an engine description built from m_engine, so the manager is
    // released before Shutdown. The error_code overload keeps a failed clean-up from throwing.
    void TearDown() override {
        m_manager.reset();
        m_engine->Shutdown();
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }
    // A path ending in a slash becomes an empty folder. Other paths become files holding the
    // single byte x, with the parent folders made first because ofstream doesn't create them.
    void make(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            if (path.ends_with('/')) {
                stdfs::create_directories(m_folder / path);
            } else {
                stdfs::create_directories((m_folder / path).parent_path());
                std::ofstream(m_folder / path).put('x');
            }
        }
    }
    // The layout without backups; bdmv and index name the BDMV folder and its index file.
    void makeLayout(const std::string& bdmv, const std::string& index) {
        make({bdmv + "/META/", bdmv + "/JAR/", bdmv + "/AUXDATA/", bdmv + "/STREAM/",
              bdmv + "/CLIPINF/", bdmv + "/PLAYLIST/00000.mpls", bdmv + "/BDJO/",
              bdmv + "/" + index, bdmv + "/MovieObject.bdmv", "CERTIFICATE/BACKUP/"});
    }
    // Replaces the manager of an earlier call, so a reference from that call dangles. With answers
    // empty, each question gets 6, the Yes of these tests. Otherwise the question's number picks
    // the reply: the question is pushed first, so the first one reads answers[0], and answers
    // needs an entry for each question asked.
    CBdmvManager& manager() {
        const SProjectEngine engine = engineOf(m_engine.get());
        m_manager = std::make_unique<CBdmvManager>(
            [engine] { return engine; },
            [this](const std::u16string& text, std::uint32_t style) {
                asked.push_back({text, style});
                return answers.empty() ? 6 : answers[asked.size() - 1];
            },
            u"Tarnwell");
        m_manager->PrepareStep(CBdmvManager::kStepEmptyProject);
        m_manager->SetFolder(vanto::String::fromUTF8(m_folder.c_str()).toStdU16String());
        return *m_manager;
    }
    // Names come back in the enumerator's order, which the exact comparisons in the tests rely on.
    // Enumerator, nodes and name strings are adopted, so their references are released here.
    static std::vector<std::string> names(vorx::IDataDirectory* directory) {
        std::vector<std::string> result;
        const auto children = Ref<vorx::IEnum>::adopt(directory->EnumerateChildren(7));
        while (children && children->HasMore()) {
            const auto node = Ref<vorx::IDataNode>::adopt(
                static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
            if (node) {
                result.push_back(Ref<vorx::IString>::adopt(node->GetName())->GetText());
            }
        }
        return result;
    }
    Ref<vorx::IDataDirectory> folderOf(vorx::IDataDirectory* directory, const char* name) {
        const auto text = Ref<vorx::IString>::adopt(m_engine->CreateStringA(name, -1));
        return vorx::query<vorx::IDataDirectory>(
            Ref<vorx::IDataNode>::adopt(directory->FindChild(text.get())).get(), 61);
    }
    Ref<vorx::IDataComponent> dataOf(CBdmvManager& m) {
        const auto project =
            vorx::query<vorx::IDataProject>(m.GetProject().get(), vorx::kIdDataProject);
        return project ? Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())
                       : Ref<vorx::IDataComponent>();
    }

    stdfs::path m_folder;
    Ref<vorx::engine::CEngineManager> m_engine;
    std::unique_ptr<CBdmvManager> m_manager;
    std::vector<SAsked> asked;
    std::vector<int> answers;
};

// The folder and the index file have the wrong case and BDMV/BACKUP is missing, so two questions
// come, repair first and backups second. Both get the default 6.
TEST_F(BdmvManagerTest, RepairsTheLetterCaseAndMakesTheBackupsWhenTheUserSaysYes) {
    makeLayout("bdmv", "index.BDMV");
    CBdmvManager& m = manager();
    m.SetTitle(u"FILM");
    m.PrepareStep(CBdmvManager::kStepBuilt);
    ASSERT_EQ(m.GetStep(), CBdmvManager::kStepBuilt) << narrowOf(m.GetBuildError());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].style, 35u);
    const std::string caseText = narrowOf(asked[0].text);
    // The lists give the names as they should be, not as they are on disk (bdmv, index.BDMV).
    // Matching both headings in one string also proves that BDMV/ is the sole folder listed.
    EXPECT_NE(caseText.find("Problematic folders:\nBDMV/\n\nProblematic files:\nBDMV/index.bdmv\n"),
              std::string::npos)
        << caseText;
    EXPECT_NE(caseText.find("corrected by\nTarnwell?"), std::string::npos) << caseText;
    const std::string backupText = narrowOf(asked[1].text);
    EXPECT_NE(backupText.find("Missing folders:\nBDMV/BACKUP/PLAYLIST/\n"), std::string::npos)
        << backupText;
    EXPECT_NE(backupText.find("Missing files:\nBDMV/BACKUP/index.bdmv\n"), std::string::npos)
        << backupText;

    const auto data = dataOf(m);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetFilesystemCount(), 1);
    EXPECT_STREQ(Ref<vorx::IString>::adopt(data->GetFilesystem(0))->GetText(), "UDF 2.50");
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    EXPECT_EQ(names(root.get()), (std::vector<std::string>{"BDMV", "CERTIFICATE"}));
    const auto bdmv = folderOf(root.get(), "BDMV");
    ASSERT_TRUE(bdmv);
    const auto inBdmv = names(bdmv.get());
    EXPECT_NE(std::find(inBdmv.begin(), inBdmv.end(), "index.bdmv"), inBdmv.end());
    const auto backup = folderOf(bdmv.get(), "BACKUP");
    ASSERT_TRUE(backup);
    // The project has a backup that the folder on disk lacks. The whole list is compared, so META,
    // AUXDATA and STREAM must stay out of it.
    EXPECT_EQ(names(backup.get()),
              (std::vector<std::string>{"PLAYLIST", "index.bdmv", "JAR", "CLIPINF", "BDJO",
                                        "MovieObject.bdmv"}));
    EXPECT_EQ(names(folderOf(backup.get(), "PLAYLIST").get()),
              std::vector<std::string>{"00000.mpls"});
}

TEST_F(BdmvManagerTest, ACompleteFolderAsksNothingAndAFolderWithoutTheLayoutIsRejected) {
    makeLayout("BDMV", "index.bdmv");
    make({"BDMV/BACKUP/JAR/", "BDMV/BACKUP/BDJO/", "BDMV/BACKUP/CLIPINF/",
          "BDMV/BACKUP/PLAYLIST/00000.mpls", "BDMV/BACKUP/index.bdmv",
          "BDMV/BACKUP/MovieObject.bdmv"});
    CBdmvManager& m = manager();
    // Both start as true so that the check below proves CheckFolder clears them.
    bool fixCase = true;
    bool backups = true;
    EXPECT_TRUE(m.CheckFolder(&fixCase, &backups));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(fixCase || backups);

    // STREAM exists but has none of the layout inside, so one message with style 16 is expected.
    m.SetFolder(vanto::String::fromUTF8((m_folder / "BDMV/STREAM").c_str()).toStdU16String());
    EXPECT_FALSE(m.CheckFolder(&fixCase, &backups));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].style, 16u);
    EXPECT_NE(narrowOf(asked[0].text).find("doesn't contain the expected Blu-ray Video"),
              std::string::npos);
}

TEST_F(BdmvManagerTest, NoToTheMissingItemsOrCancelToARepairFailsTheBuild) {
    makeLayout("bdmv", "index.bdmv");
    {
        // 2 cancels the case repair and 7 refuses the backups. The second question is still asked,
        // and the build fails after both.
        answers = {2, 7};
        CBdmvManager& m = manager();
        m.PrepareStep(CBdmvManager::kStepBuilt);
        EXPECT_EQ(m.GetStep(), CBdmvManager::kStepBuildFailed);
        EXPECT_EQ(asked.size(), 2u) << "the backup question follows a Cancel";
    }
    stdfs::remove_all(m_folder / "bdmv/META");
    // asked is emptied because its size picks the answer: the next question must read answers[0]
    // again. With META gone, 7 fails the build after a single question.
    asked.clear();
    answers = {7};
    CBdmvManager& m = manager();
    m.PrepareStep(CBdmvManager::kStepBuilt);
    EXPECT_EQ(m.GetStep(), CBdmvManager::kStepBuildFailed);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].style, 20u);
    EXPECT_NE(narrowOf(asked[0].text).find("Missing folders:\nBDMV/META/\n"), std::string::npos)
        << narrowOf(asked[0].text);
}

TEST_F(BdmvManagerTest, OnlyRecordableBluRayDiscsAreAccepted) {
    CBdmvManager& m = manager();
    for (int type = 0; type < 20; ++type) {
        EXPECT_EQ(m.IsDiscTypeAccepted(type), type >= 14 && type <= 16) << type;
    }
    EXPECT_TRUE(m.IsDiscCategoryAccepted(2));
    EXPECT_FALSE(m.IsDiscCategoryAccepted(1));
    m.SetTitle(u"X");
    // Going back to kStepNone drops the project and replaces the title X with the default one.
    m.PrepareStep(CBdmvManager::kStepNone);
    EXPECT_EQ(narrowOf(m.GetTitle()), "My Movies");
    EXPECT_FALSE(m.GetProject());
}

}  // namespace
