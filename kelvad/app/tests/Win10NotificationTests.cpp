// The completion notification: the notification file it writes, the autostart entry of a
// notification after the next login (checked with desktop-file-validate and read back as the
// desktop reads it), and the desktop's notification daemon (python-dbusmock's on a private
// session bus) getting the text now, or from the program itself started by that entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <tinyxml.h>

#include "kelvad/app/Win10Notification.h"
#include "kelvad/support/TempFileContainer.h"
#include "platform/desktop/tests/DbusTestBed.h"
#include "twjumplist/tests/DesktopEntryPeers.h"
#include "vanto/core/Object.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The values every notification of the fixture is given. The tests look for them again in the
// notification file, in the login entry and in the daemon's log.
constexpr const char16_t* kId = u"Quilmont.Tech.Tarnwellsuite.2017";
constexpr const char16_t* kShortcut = u"Quilmont Tarnwell Suite 2017";

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison in the caller.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's content and then limits access to the owner. ShowFile refuses files that
// others may write, so a file made here can be refused for its content but not for its mode.
void writeAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

// The attributes of an element, in their order.
std::vector<std::string> attributeNames(const TiXmlElement& element) {
    std::vector<std::string> names;
    // TinyXML links the attributes in the order they were read, so the result can be compared with
    // the order in the file.
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        names.emplace_back(a->Name());
    }
    return names;
}

// Runs the program to its end (at most a minute) with the test's environment and the given
// settings on top; its exit status, or none when it had to be killed.
std::optional<int> runToEnd(const std::vector<std::string>& argv,
                            const std::vector<std::string>& settings) {
    // Takes over the variables of this process except those that a setting replaces, so that no
    // name occurs twice in the new environment.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text(*variable);
        bool replaced = false;
        for (const std::string& setting : settings) {
            // Compares up to and including the '=', so "HOME=/x" replaces HOME but not a variable
            // whose name merely begins with HOME. A setting must contain an '=': without one the
            // prefix would be empty and match every variable.
            replaced = replaced || text.starts_with(setting.substr(0, setting.find('=') + 1));
        }
        if (!replaced) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    // Both pointer lists point into strings owned by argv and environment, which must not change
    // before the program is spawned.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn finds the end of both lists by a null pointer.
    args.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& variable : environment) {
        env.push_back(variable.data());
    }
    env.push_back(nullptr);
    pid_t pid = -1;
    // Does not search PATH, so argv must hold at least the program and name it by its path. It
    // returns an error number on failure, and then there is no child to wait for.
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) {
        return std::nullopt;
    }
    // The steady clock keeps the limit right when the system time is changed. A program still
    // running after 60 seconds is killed and then waited for, so no zombie is left behind.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // With WNOHANG the call returns 0 while the program is still running. A program ended by a
        // signal has no exit status and gives none, the same as one that had to be killed.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        std::this_thread::sleep_for(50ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::nullopt;
}

// Fixture that gives each test its own folders for temporary files, data and configuration, and a
// container for the transfer file. Notifications made by notification() write there, and the
// helpers find the results again.
class Win10NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep parallel processes and the tests of one process
        // apart.
        m_root = fs::path(::testing::TempDir()) /
                 ("win10notification-" + std::to_string(::getpid()) + "-" + info->name());
        // Removes what an interrupted run with the same process id may have left, since the tests
        // count the files they find.
        fs::remove_all(m_root);
        // Folders with blanks and quotes in their paths.
        m_temp = m_root / "temp folder";
        m_data = m_root / "home/data/tarnwell \"data\"";
        fs::create_directories(m_temp);
        fs::create_directories(m_data);
        m_config = m_root / "home/config";
        // Lies directly in the temporary folder and not below m_root, because the test's name
        // would make the path longer.
        m_runtime = fs::temp_directory_path() / ("twn-" + std::to_string(::getpid()));
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        // The factory hands out no value store, so the container starts without stored settings
        // and gets its folder from the next call.
        m_container =
            vanto::newObject<CTempFileContainer>([] { return vanto::P<vanto::IValueStore>(); });
        m_container->SetTempFolder(m_temp.u16string());
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        // Released before its temporary folder is deleted.
        m_container = nullptr;
        fs::remove_all(m_root);
        fs::remove_all(m_runtime);
    }

    // The folders a notification works with: the container for transfer files, the data folder and
    // the program's folder. The last two are passed with a trailing slash.
    CTWNotify::SPlaces places() const {
        return {m_container, m_data.u16string() + u"/",
                fs::path(TW_TARNWELLAPP).parent_path().string() + "/"};
    }
    // Makes a fresh object with the fixture's values. Without an argument it names the built
    // program; tests pass another path to look like a different installation.
    std::unique_ptr<CWin10Notification> notification(
        const std::u16string& program = fs::path(TW_TARNWELLAPP).u16string()) const {
        auto made = std::make_unique<CWin10Notification>(places());
        made->SetAppValues(program, kShortcut, kId);
        return made;
    }
    // The desktop starts entries from the autostart folder below XDG_CONFIG_HOME, which SetUp has
    // pointed at m_config.
    fs::path entryFile() const {
        return m_config / "autostart" /
               (std::string(CWin10Notification::kNextLogonEntryId) + ".desktop");
    }
    // Lists what waits in the data folder. The order is not specified, so callers expect an empty
    // folder, a single file, or search through all of them.
    std::vector<fs::path> dataFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_data)) {
            files.push_back(entry.path());
        }
        return files;
    }
    // The variables of a started program: its folders below the test's, the bed's bus.
    std::vector<std::string> programSettings() const {
        const fs::path home = m_root / "home";
        // The runtime folder holds a socket, whose path must stay short.
        fs::create_directories(m_runtime);
        ::chmod(m_runtime.c_str(), 0700);
        // The configuration folder is the same as in the test's own process, so the started
        // program finds and removes the very entry the test has registered. The bus address is not
        // listed: runToEnd passes on the one of this process.
        return {"HOME=" + home.string(),
                "XDG_CONFIG_HOME=" + m_config.string(),
                "XDG_CACHE_HOME=" + (home / "cache").string(),
                "XDG_STATE_HOME=" + (home / "state").string(),
                "XDG_DATA_HOME=" + (home / "data").string(),
                "XDG_RUNTIME_DIR=" + m_runtime.string(),
                "LANG=C"};
    }

    fs::path m_root;
    fs::path m_temp;
    fs::path m_data;
    fs::path m_config;
    fs::path m_runtime;
    vanto::P<CTempFileContainer> m_container;
};

TEST_F(Win10NotificationTest, TheFileCarriesTheValuesAndTheMessage) {
    // Quotes, angle brackets, an ampersand and umlauts would break or change an XML attribute that
    // is not escaped and encoded properly.
    const std::u16string text = u"Disc \"Holiday\" <2017> & more: fertig \u00fcberpr\u00fcft";
    for (const bool deleteFile : {false, true}) {
        SCOPED_TRACE(deleteFile);
        const auto writer = notification(u"/opt/tarnwell/bin/tarnwellapp");
        // Filled beforehand to show that BuildFile replaces the value and does not append to it.
        std::u16string path = u"left over";
        ASSERT_TRUE(writer->BuildFile(path, text, deleteFile));
        ASSERT_FALSE(path.empty());
        // The file to be removed once shown waits in the folder that survives a restart; the
        // other one is the application's transfer file among its temporary files.
        const fs::path file(path);
        EXPECT_EQ(file.parent_path(), deleteFile ? m_data : m_temp);
        if (deleteFile) {
            const std::string name = file.filename().string();
            EXPECT_TRUE(name.starts_with("twnotify_") && name.ends_with("_TmpMsg")) << name;
        } else {
            EXPECT_EQ(m_container->FindTempFile(u"transferfile"), path);
        }
        // Access for the owner alone, also because ShowFile turns down a file that others may
        // write.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));

        TiXmlDocument document;
        // Read back with an independent XML parser, so the comparisons below see the values after
        // unescaping. The encoding is given to keep the umlauts as UTF-8.
        document.Parse(readAll(file).c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(document.Error()) << readAll(file);
        const TiXmlElement* const root = document.RootElement();
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->Value(), "twnotifyfile");
        const TiXmlElement* const section = root->FirstChildElement();
        ASSERT_NE(section, nullptr);
        EXPECT_STREQ(section->Value(), "win10notificationssection");
        const TiXmlElement* const values = section->FirstChildElement();
        ASSERT_NE(values, nullptr);
        EXPECT_STREQ(values->Value(), "appvalues");
        // Names and order are compared as a whole, so an additional attribute fails the test too.
        EXPECT_EQ(attributeNames(*values),
                  (std::vector<std::string>{"path", "appmodelid", "shortcutname"}));
        EXPECT_STREQ(values->Attribute("path"), "/opt/tarnwell/bin/tarnwellapp");
        EXPECT_EQ(values->Attribute("appmodelid"), utf8(kId));
        EXPECT_EQ(values->Attribute("shortcutname"), utf8(kShortcut));
        const TiXmlElement* const message = values->NextSiblingElement();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message->Value(), "message");
        // The file carries a single message.
        EXPECT_EQ(message->NextSiblingElement(), nullptr);
        EXPECT_EQ(attributeNames(*message),
                  (std::vector<std::string>{"text1", "templateid", "deleteFile"}));
        EXPECT_EQ(message->Attribute("text1"), utf8(text));
        EXPECT_STREQ(message->Attribute("templateid"), "4");
        EXPECT_STREQ(message->Attribute("deleteFile"), deleteFile ? "1" : "0");
    }

    // Without places no file can be written: the path is empty.
    CWin10Notification nowhere(CTWNotify::SPlaces{});
    std::u16string path = u"left over";
    EXPECT_FALSE(nowhere.BuildFile(path, u"Done", true));
    EXPECT_EQ(path, u"");
    EXPECT_FALSE(nowhere.BuildFile(path, u"Done", false));
    EXPECT_EQ(path, u"");
}

// The search continues behind each inserted text. With "aaa" and a replacement of "aa" each
// original letter is replaced once, which gives six; searching the inserted text again would never
// end.
TEST(Win10Notification, ReplaceAllGoesOnAfterEachReplacement) {
    const struct {
        std::u16string text, find, replacement, result;
    } cases[] = {
        {u"C:\\\\dir\\\\file", u"\\\\", u"\\", u"C:\\dir\\file"},
        // Four in a row become two, not one: a replacement is not searched again.
        {u"a\\\\\\\\b", u"\\\\", u"\\", u"a\\\\b"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"no match", u"x", u"y", u"no match"},
        {u"abcabc", u"abc", u"", u""},
        {u"text", u"", u"z", u"text"},
        {u"", u"a", u"b", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CWin10Notification::ReplaceAll(c.text, c.find, c.replacement), c.result)
            << utf8(c.text) << " / " << utf8(c.find);
    }
}

// Each entry is checked twice: by the desktop's validator for its form, and by a reader that
// splits the command as the desktop does. The second check shows whether the escaping on writing
// and the unescaping on reading cancel out.
TEST_F(Win10NotificationTest, TheNextLoginEntryStartsTheProgramWithTheFileUnchanged) {
    // Blanks, quotes, backslashes (also doubled ones), shell and field-code characters reach
    // the program as they are.
    const struct {
        std::u16string program;
        std::u16string file;
    } cases[] = {
        {u"/opt/tarnwell/bin/tarnwellapp",
         u"/home/u/.local/share/tarnwell/twnotify_0A1B2C3D_TmpMsg"},
        {u"/home/u/My Programs/tarnwell app", u"/home/u/data \"x\"/twnotify_1_TmpMsg"},
        {u"/opt/a\\\\b/tarnwellapp", u"/tmp/C:\\\\Users\\\\u\\twnotify_2_TmpMsg"},
        {u"/opt/$HOME/`id`/tarnwellapp", u"/tmp/%f %u 100%/twnotify_3_TmpMsg;|&<>*?#()~"},
        {u"/opt/tarnwell/bin/tarnwellapp", u"/tmp/ leading blank/twnotify_4_TmpMsg"},
    };
    // Lies outside the autostart folder, since here the text of the entry matters and not its
    // registration.
    const fs::path file = m_root / "tarnwell-twnotify.desktop";
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.file));
        writeAll(file, notification(c.program)->NextLogonEntry(c.file));
        const desktoptest::SRun verdict = desktoptest::validate(file.string());
        EXPECT_EQ(verdict.status, 0) << verdict.output << readAll(file);
        // Output is compared as well as the status, so that a mere warning of the validator also
        // fails.
        EXPECT_EQ(verdict.output, "") << readAll(file);
        const auto records = desktoptest::readEntry(TW_DESKTOP_ENTRY_READER, file.string());
        // The checks below reach up to record 4, so a shorter result must stop the test first; its
        // first field is printed.
        ASSERT_GE(records.size(), 5u) << records[0][0];
        EXPECT_EQ(records[0], std::vector<std::string>{utf8(kShortcut)});
        // Exactly three words. A path with a blank that was split, or a variable or field code
        // that was expanded, would change this list.
        EXPECT_EQ(records[1], (std::vector<std::string>{utf8(c.program), "-notify", utf8(c.file)}))
            << readAll(file);
        EXPECT_EQ(records[4], std::vector<std::string>{"true"});
    }
}

TEST_F(Win10NotificationTest, WithoutANotificationServiceNothingIsWrittenOrShown) {
    // A session bus that does not exist.
    const std::string nowhere = "unix:path=" + (m_root / "no-bus").string();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
    const auto shower = notification();
    EXPECT_FALSE(shower->IsSupported());
    // A missing service is not an error: Show and ShowAfterNextLogon report success, and the
    // caller's own work is not disturbed.
    EXPECT_TRUE(shower->Show(u"Done"));
    EXPECT_TRUE(shower->ShowAfterNextLogon(u"Done"));
    // ShowAfterNextLogon must leave neither a message file nor an entry, as both would otherwise
    // wait for a login that could not show them.
    EXPECT_TRUE(dataFiles().empty());
    EXPECT_FALSE(fs::exists(entryFile()));
    EXPECT_FALSE(m_container->HasTempFile(u"transferfile"));
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(Win10NotificationTest, TheDaemonGetsTheTextNow) {
    const CDbusTestBed bed(TW_DBUS_BED, m_root / "bed");
    // Stops here if the private bus or its daemon did not come up; the later checks would fail for
    // the wrong reason.
    ASSERT_TRUE(bed.ready());
    const auto shower = notification();
    EXPECT_TRUE(shower->IsSupported());
    ASSERT_TRUE(shower->Show(u"Disc \"Holiday 2017\" written successfully."));
    // The daemon writes its log in another process, so the test waits for the word to appear
    // before it looks for the details.
    const std::string log = bed.waitForLog("notifications.log", "Notify");
    EXPECT_NE(log.find("Disc \"Holiday 2017\" written successfully."), std::string::npos) << log;
    // The shortcut name is searched with its quotes, so it has to be a value of its own and not
    // part of a longer text.
    EXPECT_NE(log.find("\"" + utf8(kShortcut) + "\""), std::string::npos) << log;
    EXPECT_NE(log.find(utf8(kId)), std::string::npos) << log;
    // Nothing of it stays on disk.
    EXPECT_TRUE(dataFiles().empty());
    EXPECT_FALSE(m_container->HasTempFile(u"transferfile"));
}

// Covers both settings of deleteFile and three files that must be refused. The messages are
// written by one object and shown by another, so what is shown can come from the file alone.
TEST_F(Win10NotificationTest, AFileIsShownAndRemovedOnlyWhenItSaysSo) {
    const CDbusTestBed bed(TW_DBUS_BED, m_root / "bed");
    ASSERT_TRUE(bed.ready());
    const auto writer = notification();
    std::u16string kept;
    ASSERT_TRUE(writer->BuildFile(kept, u"First message", false));
    std::u16string removed;
    ASSERT_TRUE(writer->BuildFile(removed, u"Second message", true));
    const fs::path broken = m_data / "twnotify_broken_TmpMsg";
    // Well-formed XML with the right root element but without the expected section, so it is the
    // structure that makes ShowFile refuse it.
    writeAll(broken, "<twnotifyfile><other /></twnotifyfile>");
    const fs::path shared = m_data / "twnotify_shared_TmpMsg";
    // Copied before the original is shown, because showing removes the original. The copy is a
    // complete notification file.
    fs::copy_file(fs::path(removed), shared);
    // Group and others get write access. As the content is valid, the refusal below can come from
    // the mode alone.
    fs::permissions(shared, fs::perms(0622));

    const auto shower = notification();
    EXPECT_TRUE(shower->ShowFile(kept));
    EXPECT_TRUE(fs::exists(fs::path(kept)));
    EXPECT_TRUE(shower->ShowFile(removed));
    EXPECT_FALSE(fs::exists(fs::path(removed)));
    // No notification file, a file others may write, a file that is not there: nothing shown
    // and nothing removed.
    EXPECT_FALSE(shower->ShowFile(broken.u16string()));
    EXPECT_TRUE(fs::exists(broken));
    EXPECT_FALSE(shower->ShowFile(shared.u16string()));
    // The content asks for removal, but a refused file is left where it is.
    EXPECT_TRUE(fs::exists(shared));
    EXPECT_FALSE(shower->ShowFile((m_data / "twnotify_missing_TmpMsg").u16string()));

    // The second message was sent last, so once it is in the log the first is expected there too.
    const std::string log = bed.waitForLog("notifications.log", "Second message");
    EXPECT_NE(log.find("First message"), std::string::npos) << log;
    EXPECT_NE(log.find("Second message"), std::string::npos) << log;
}

// Follows a notification through its whole way: registered by the test, started by the entry's
// command in a separate process, shown by the daemon, and cleared away by that process.
TEST_F(Win10NotificationTest, TheProgramShowsTheNextLoginNotificationOnceAndCleansUp) {
    const CDbusTestBed bed(TW_DBUS_BED, m_root / "bed");
    ASSERT_TRUE(bed.ready());
    // The quotes and the percent sign have to come through the notification file and the bus
    // unchanged.
    const std::string message = "Disc \"Backup\" written successfully. Verified: 100%";
    ASSERT_TRUE(
        notification()->ShowAfterNextLogon(vanto::String::fromUTF8Bytes(message).toStdU16String()));
    // One file waits, readable by the user only, and the entry that starts the program with it.
    const std::vector<fs::path> waiting = dataFiles();
    ASSERT_EQ(waiting.size(), 1u);
    const fs::path file = waiting[0];
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
    // The flag tells the started program to remove the file after showing it.
    EXPECT_NE(readAll(file).find("deleteFile=\"1\""), std::string::npos) << readAll(file);
    ASSERT_TRUE(fs::exists(entryFile()));
    const desktoptest::SRun verdict = desktoptest::validate(entryFile().string());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    EXPECT_EQ(verdict.output, "");
    const auto records = desktoptest::readEntry(TW_DESKTOP_ENTRY_READER, entryFile().string());
    ASSERT_GE(records.size(), 2u) << records[0][0];
    const std::vector<std::string> command = records[1];
    // Stops the test if the command is not the expected one, because the same words are run below.
    ASSERT_EQ(command, (std::vector<std::string>{TW_TARNWELLAPP, "-notify", file.string()}));
    // Nothing was shown yet.
    EXPECT_EQ(bed.log("notifications.log").find("Notify"), std::string::npos);

    // The login runs the entry's command: the program shows the message and ends, leaving
    // neither the file nor the entry.
    EXPECT_EQ(runToEnd(command, programSettings()), std::optional<int>(0));
    const std::string log = bed.waitForLog("notifications.log", "Backup");
    EXPECT_NE(log.find(message), std::string::npos) << log;
    // Both must go: an entry left behind would start the program at each login, with a file that
    // no longer exists.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(entryFile()));
}

// ForgetNextLogonStart must remove the entry when both the program and the file match the
// registered start, and leave it alone otherwise.
TEST_F(Win10NotificationTest, OnlyTheEntryOfTheShownFileIsForgotten) {
    const CDbusTestBed bed(TW_DBUS_BED, m_root / "bed");
    ASSERT_TRUE(bed.ready());
    const auto writer = notification();
    ASSERT_TRUE(writer->ShowAfterNextLogon(u"First"));
    // A later registration replaces the earlier one.
    ASSERT_TRUE(writer->ShowAfterNextLogon(u"Second"));
    const std::string entry = readAll(entryFile());
    std::u16string pending;
    // The data folder is searched by content, as the names are generated and the file of the first
    // registration may still be there.
    for (const fs::path& file : dataFiles()) {
        if (readAll(file).find("Second") != std::string::npos) {
            pending = file.u16string();
        }
    }
    ASSERT_FALSE(pending.empty());
    // The entry must name the file of the second message, which shows that the later registration
    // took the place of the earlier one.
    EXPECT_NE(entry.find(fs::path(pending).filename().string()), std::string::npos) << entry;

    // A "-notify" start with another file leaves the pending start alone.
    EXPECT_TRUE(writer->ForgetNextLogonStart(u"/tmp/twnotify_other_TmpMsg"));
    // The whole text is compared, so the entry must not even be rewritten. The call still returns
    // true, since having nothing to forget is not a failure.
    EXPECT_EQ(readAll(entryFile()), entry);
    // Started by another installation of the program: not this program's start either.
    EXPECT_TRUE(notification(u"/usr/bin/other")->ForgetNextLogonStart(pending));
    EXPECT_TRUE(fs::exists(entryFile()));
    EXPECT_TRUE(writer->ForgetNextLogonStart(pending));
    EXPECT_FALSE(fs::exists(entryFile()));
    // A repeated call without an entry succeeds too, so callers need not check first whether one
    // exists.
    EXPECT_TRUE(writer->ForgetNextLogonStart(pending));
}

}  // namespace
