// The module's application object: its log file as the host sets it up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backupsyncerlib/App.h"
#include "vanto/data/Log.h"

namespace backupsyncerlib {
namespace {

namespace fs = std::filesystem;

TEST(AppTest, TheLogFileTakesEveryComponentsLinesAfterItsHeader) {
    const fs::path folder =
        fs::temp_directory_path() / ("tw-wizard-app-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path log = folder / "backupsyncer.log";
    const vanto::P<CApp>& app = getApp();
    app->setLogFile(wxString::FromUTF8(log.string()), "Mobile Backup");
    vanto::getLogManager()->info(vanto::String(u"MediaSyncLib"),
                                 vanto::String(u"a line of the sync"));
    // A second log file replaces the first, which takes no more lines.
    const fs::path next = folder / "next.log";
    app->setLogFile(wxString::FromUTF8(next.string()), "Mobile Backup");
    vanto::getLogManager()->info(vanto::String(u"backupsyncerlib"), vanto::String(u"later"));
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string first = read(log);
    EXPECT_NE(first.find("a line of the sync"), std::string::npos) << first;
    EXPECT_EQ(first.find("later"), std::string::npos);
    // The header blocks come before the lines.
    EXPECT_LT(first.find("----"), first.find("a line of the sync"));
    EXPECT_NE(read(next).find("later"), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace backupsyncerlib
