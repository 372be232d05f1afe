// The general settings and help topics over the running application: its settings store, its
// path manager and the help file of its language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "kelvad/app/GeneralSettingsHostBridge.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/settingsdlg/GeneralSettingsModel.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Takes the bytes as UTF-8, to compare paths built with std::filesystem with the UTF-16 strings of
// the settings.
std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Gives a test its own folder tree and a running shell application whose home lies inside it, so
// settings and temporary files stay away from the user's own.
class GeneralSettingsApp : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. The tree is removed first because an aborted
        // run with the same id may have left one behind.
        root = fs::temp_directory_path() / ("kelvad-gensettings-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "temp");
        fs::create_directories(root / "bin");
        std::ofstream(root / "file.txt") << "x";
        app = makeShellTestApp((root / "home").string(), CFeatureSet{61, 65});
        app->GetSessionReport().Init();
        // A failure here ends SetUp and the test body is not run, so the tests can rely on a
        // loaded engine.
        ASSERT_TRUE(app->LoadEngine());
    }
    void TearDown() override { fs::remove_all(root); }

    // The fallback "(none)" tells an entry that was never written from one that was stored empty.
    std::u16string stored(const char16_t* entry) {
        return app
            ->GetProfileString(vanto::String(u"General"), vanto::String(entry),
                               vanto::String(u"(none)"))
            .toStdU16String();
    }

    fs::path root;
    ShellTestAppPtr app;
};

TEST_F(GeneralSettingsApp, OkAppliesTheTemporaryFolderThroughThePathManager) {
    // The body runs inside RunGui. A failed ASSERT leaves only this lambda, and the code after
    // RunGui still runs.
    app->onRun = [&](wxDialog&) {
        CKelvadGeneralSettingsHost host(*app);
        CGeneralSettingsModel model(host, {});
        model.Init();
        const std::u16string before = stored(u"CachingFolderPath");
        const std::u16string inUse = app->GetPathManager()->GetTempFolder();
        // A read-only folder: the message, and the store and the folder in use stay.
        model.Controls().tempFolder = u"/proc";
        EXPECT_FALSE(model.Ok());
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->shown[0], "The path you specified for temporary files is read-only.");
        EXPECT_EQ(stored(u"CachingFolderPath"), before);
        EXPECT_EQ(app->GetPathManager()->GetTempFolder(), inUse);
        // A usable one typed without a separator, with a project folder that is a file.
        model.Controls().tempFolder = wide((root / "temp").string());
        model.Controls().projectFolder = wide((root / "file.txt").string());
        // Ok handles the temporary folder before the project folder. It fails on the second, yet
        // the first is already stored with a separator added: root/temp becomes root/temp/, and
        // the folder in use is root/temp/twTempPath/.
        EXPECT_FALSE(model.Ok());
        EXPECT_EQ(app->shown.back(), "The path you specified for project files is not a folder.");
        EXPECT_EQ(stored(u"CachingFolderPath"), wide((root / "temp").string() + "/"));
        EXPECT_EQ(app->GetPathManager()->GetTempFolder(),
                  wide((root / "temp" / "twTempPath").string() + "/"));
        // A match at position 0 means that the new file's path starts with the folder in use.
        EXPECT_EQ(app->GetTempFileContainer()->GetTempFile(u"probe").rfind(
                      wide((root / "temp" / "twTempPath").string()), 0),
                  0u);
        EXPECT_EQ(stored(u"InitialProjectDirectory"), u"(none)");
    };
    EXPECT_EQ(app->RunGui(), 0);
}

TEST_F(GeneralSettingsApp, HelpTopicsUseTheLanguagesHelpFile) {
    // The compiled help's pages open with xdg-open from PATH: ours records its argument.
    const fs::path opened = root / "opened.txt";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is made executable and run.
    std::ofstream(root / "bin" / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << opened.string() << "'\n";
    fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer from getenv; the copy also
    // restores PATH at the end.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", ((root / "bin").string() + ":" + path).c_str(), 1);
    app->onRun = [&](wxDialog&) {
        // The build tree has no help folder for the language: no help, and the message.
        CHelpTopics& topics = app->GetHelpManager();
        EXPECT_TRUE(topics.GetHelpFile().empty());
        EXPECT_FALSE(topics.HasTopic(150000));
        app->ShowHelpTopic(u"#150000");
        EXPECT_EQ(app->shown, std::vector<std::string>{"There is no help available for this "
                                                       "program."});
        // The help file of a test language folder.
        fs::create_directories(root / "help" / "manual");
        // Only the page is created, not manual.chm itself: pages are looked up in a folder named
        // like the help file without its extension.
        std::ofstream(root / "help" / "manual" / "settings_general_Options.htm") << "<html/>";
        topics.SetHelpFile(wide((root / "help" / "manual.chm").string()));
        // The topics are read from the new location by this call, so it has to follow SetHelpFile
        // and come before the topic is asked for.
        topics.Fill();
        EXPECT_TRUE(topics.HasTopic(150000));
        app->ShowHelpTopic(u"#150000");
    };
    EXPECT_EQ(app->RunGui(), 0);
    ::setenv("PATH", path.c_str(), 1);
    std::string line;
    // The opener is a separate process and may write after RunGui has returned, so the file is
    // polled for up to 100 times 20 ms, about two seconds.
    for (int round = 0; round < 100 && line.empty(); ++round) {
        std::ifstream(opened) >> line;
        if (line.empty()) {
            std::this_thread::sleep_for(20ms);
        }
    }
    EXPECT_EQ(line,
              "file://" + (root / "help" / "manual" / "settings_general_Options.htm").string());
}

}  // namespace
