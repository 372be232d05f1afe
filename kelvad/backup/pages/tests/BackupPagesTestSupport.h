#pragma once
// What the tests of the backup pages share: a project host over a rule list of their own (one
// built-in exclusion behind the user's rules) that writes down the events it gets, and a small
// folder tree to mark.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/RuleKinds.h"
#include "kelvad/backup/pages/BackupProjectHost.h"

namespace backuppagestest {

namespace fs = std::filesystem;

// The manager's part the page drives: a state that event 1 sets to 1, and a rule list.
class CTestProjectHost : public IBackupProjectHost {
public:
    CTestProjectHost() { NewProject(); }

    int GetState() override { return state; }
    void HandleEvent(int event) override {
        events.push_back(event);
        if (event == kEventResetRun) {
            state = kBackupRunReset;
        }
    }
    vanto::P<bckprj::IIncExcListGenerator> GetRuleList() override { return list; }
    int GetUserRuleInsertIndex() override { return m_rules->GetUserRuleInsertIndex(); }
    CBackupRules* GetRules() override { return m_rules.get(); }

    // A fresh list holding one built-in exclusion (the hibernation file), as a new project has,
    // and the built-in exclusion of the temporary folder when the test names one.
    void NewProject() {
        list = bckprj::makeObject<bckprj::CIncExcListGenerator>();
        m_rules = std::make_unique<CBackupRules>(list, SBuiltInFolders{});
        m_rules->AddExclusionRule(2, false, "file:/", "/hibernate.sys", false);
        if (!temporaryFolder.empty()) {
            m_rules->AddFolderExclusionRule(5, temporaryFolder, true, false, true);
        }
    }

    // The user's rules in list order: "+" including or "-" excluding, the base URI's path and
    // "/r" for a recursive rule; built-in rules as "built-in".
    std::vector<std::string> Rules() const {
        std::vector<std::string> out;
        for (std::int32_t index = 0; index < list->getRuleCount(); ++index) {
            const vanto::P<bckprj::IIncExcListRule> rule = list->getRule(index);
            if (CBackupRules::GetRuleKind(*rule) != 0) {
                out.push_back("built-in");
                continue;
            }
            out.push_back(std::string(rule->isIncluding() ? "+" : "-") +
                          bckprj::pathFromUri(*rule->getBaseUri()) +
                          (rule->isIncludeRecursive() ? " r" : ""));
        }
        return out;
    }

    int state = kBackupNoRun;
    std::string temporaryFolder;
    std::vector<int> events;
    vanto::P<bckprj::IIncExcListGenerator> list;

private:
    std::unique_ptr<CBackupRules> m_rules;
};

inline void writeFile(const fs::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

// Photos/{beach.jpg, Holiday/{sea.jpg}, Family/{ann.jpg}} and notes.txt in the root folder,
// which is removed at the end.
class CFolderTree {
public:
    explicit CFolderTree(fs::path folder) : root(std::move(folder)) {
        fs::create_directories(photos() / "Holiday");
        fs::create_directories(photos() / "Family");
        writeFile(photos() / "beach.jpg", 2000);
        writeFile(photos() / "Holiday" / "sea.jpg", 3000);
        writeFile(photos() / "Family" / "ann.jpg", 1000);
        writeFile(root / "notes.txt", 10);
    }
    // A folder of its own below the parent.
    static fs::path uniqueFolder(const fs::path& parent, const std::string& name) {
        static int count = 0;
        return parent / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    }
    ~CFolderTree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    CFolderTree(const CFolderTree&) = delete;
    CFolderTree& operator=(const CFolderTree&) = delete;

    fs::path photos() const { return root / "Photos"; }
    static std::u16string wide(const fs::path& path) { return bckprj::utf8ToWide(path.string()); }

    fs::path root;
};

}  // namespace backuppagestest
