/*
 * Checks CZubInetManager from outside: that it opens no socket, how it builds links and hands them
 * to a desktop opener, and how it turns library answers into booleans. The first two tests run
 * against the linked library and a shell script posing as the opener; the last one passes in a
 * library table whose calls return a preset answer. The link base travels through the registry:
 * setLinkBase() stores it under the key that facts() gives the manager. That store is shared by
 * the tests, so a test that depends on the base sets it before it makes its manager.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "vanto/core/URI.h"
#include "vanto/win32/RegistryValueStore.h"
#include "zub_manager2/ZubInetManager.h"

namespace {

namespace fs = std::filesystem;
using zub_manager2::CZubInetManager;
using zub_manager2::ProductFacts;
using zub_manager2::SovrelLibrary;

// The settings registry of this test program lives in a folder of its own, removed at exit.
struct PrivateConfig {
    // Runs during static initialisation, so XDG_CONFIG_HOME is set before a test body can open a
    // value store.
    PrivateConfig() {
        char folder[] = "/tmp/zubinet-test-XXXXXX";
        // mkdtemp writes the final name over the six X characters, so the template has to be a
        // writable array.
        path = ::mkdtemp(folder);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~PrivateConfig() {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        fs::remove_all(path, ignored);
    }
    std::string path;
} g_config;

const vanto::String kRegistryKey = u"Software\\Quilmont\\Tarnwell Test";

ProductFacts facts() {
    ProductFacts product;
    product.name = u"Tarnwell Suite";
    product.id = u"TW18";
    // The space in the version shows up as %20 in the expected links, so it also tests the
    // encoding.
    product.version = u"18.0.1 beta";
    product.preRelease = true;
    product.linkParameter = u"";
    product.registryKey = kRegistryKey;
    product.language = u"de-DE";
    product.programFolder = u"/opt/tarnwell/";
    product.installKeys = true;
    return product;
}

void setLinkBase(const vanto::String& base) {
    // The subkey zub_inet hangs below the key in facts(); if the two differed, the manager would
    // not find the base written here.
    const auto store = vanto::newObject<vanto::win32::CRegistryValueStore>(
        vanto::win32::registryRootKey(u"HKEY_CURRENT_USER"), kRegistryKey + u"\\zub_inet",
        vanto::kValueStoreReadWrite);
    store->setString(u"LinkBase", base);
}

// The sockets the process holds, by their /proc/self/fd link texts.
std::set<std::string> sockets() {
    // A link text carries the socket's inode number, so comparing sets also notices one socket
    // replaced by another, which a plain count would miss.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor may be gone by the time its link is read; the path is then empty and fails
        // the prefix test below.
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:", 0) == 0) {
            found.insert(target);
        }
    }
    return found;
}

// A desktop opener that writes its argument count and arguments into a file.
class FakeOpener {
public:
    FakeOpener() {
        char folder[] = "/tmp/zubinet-opener-XXXXXX";
        m_folder = ::mkdtemp(folder);
        m_program = m_folder + "/opener";
        std::ofstream(m_program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << m_folder
                                 << "/args.tmp\"\nmv \"" << m_folder << "/args.tmp\" \"" << m_folder
                                 << "/args\"\n";
        ::chmod(m_program.c_str(), 0755);
    }
    ~FakeOpener() { fs::remove_all(m_folder); }
    const std::string& program() const { return m_program; }
    // What the opener got, waiting a while for it to run; empty when it never ran.
    std::string arguments(std::chrono::milliseconds wait = std::chrono::seconds(10)) const {
        // The steady clock keeps the limit right when the system time is changed during the wait.
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!fs::exists(m_folder + "/args") && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // If the file never appeared, the stream fails to open and the iterators give an empty
        // string.
        std::ifstream in(m_folder + "/args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_folder;
    std::string m_program;
};

TEST(ZubInetManager, NoOperationOpensASocketAndNothingIsSent) {
    setLinkBase(u"");
    // Taken before the manager exists, so sockets the process already held do not count against
    // it.
    const std::set<std::string> before = sockets();
    FakeOpener opener;
    {
        auto services = vanto::newObject<CZubInetManager>(facts());
        // Links would go to the script from here on, so a link opened by mistake leaves a file
        // that the last check finds.
        services->setOpener(opener.program());
        services->initAnalytics();
        services->setOption(8, true);
        services->addAnalyticsInfo(u"tw.hardware.acceleration", u"1");
        services->startAnalyticsFeature(u"audio-cd");
        EXPECT_FALSE(services->updateMessages());
        EXPECT_FALSE(services->startAllChecks());
        EXPECT_EQ(services->getChannelCount(), 0);
        EXPECT_FALSE(services->isChannelEnabled(u"news"));
        EXPECT_EQ(services->getMenuItemCount(0), 0);
        EXPECT_TRUE(services->getMenuItemText(0, 0).isNull());
        EXPECT_FALSE(services->getMenuItemImageById(5));
        EXPECT_EQ(services->getInAppMessageCount(), 0);
        EXPECT_FALSE(services->isLanguageSupportEnabled());
        bool answered = false;
        EXPECT_FALSE(services->canContactSupport(&answered));

        // Report files are listed, the report is not sent.
        vanto::CURI file(u"file:///home/a/.local/state/tarnwell/logs/temp-log_0001.xml");
        services->addProblemReportFile(file);
        // The manager without a table of its own uses the linked library, so its list can be read
        // here directly. The assertion stops the test before entry 0 of an empty list is fetched.
        ASSERT_EQ(sovrel_ProblemReportGetFileCount(), 1);
        char16_t* listed = sovrel_ProblemReportGetFile(0);
        // The file URI has become a plain path, without its scheme.
        EXPECT_EQ(std::u16string(listed), u"/home/a/.local/state/tarnwell/logs/temp-log_0001.xml");
        // The text was allocated by the library and goes back through the library's own release
        // call.
        sovrel_FreeWideString(listed);
        EXPECT_FALSE(services->sendProblemReport());
        services->clearProblemReportFiles();
        EXPECT_EQ(sovrel_ProblemReportGetFileCount(), 0);

        EXPECT_EQ(services->getProductDisplayVersion(u"18.0.1 beta").toStdU16String(),
                  u"18.0.1 beta");
        // Without a link base: no link, nothing started.
        EXPECT_TRUE(services->makeLinkUrl(u"support", vanto::String(vanto::null)).isNull());
        EXPECT_FALSE(services->openLinkById(8));
        // The result is not looked at here; that nothing was started shows in the opener check at
        // the end.
        services->openLinkByTarget(u"homepage");
        services->shutdown(0);
    }
    EXPECT_EQ(sockets(), before);
    // Absence can only be shown by waiting the whole time, so the limit is 300 ms instead of the
    // default ten seconds.
    EXPECT_EQ(opener.arguments(std::chrono::milliseconds(300)), "");
}

TEST(ZubInetManager, LinksComeFromTheLinkBaseAndReachTheOpenerAsOneArgument) {
    setLinkBase(u"https://links.example/go");
    FakeOpener opener;
    auto services = vanto::newObject<CZubInetManager>(facts());
    services->setOpener(opener.program());
    services->setProductLanguage(u"fr-FR");  // the links keep the language of construction
    // A null extra text leaves the extra parameter out altogether.
    EXPECT_EQ(services->makeLinkUrl(u"translation", vanto::String(vanto::null)).toStdString(),
              "https://links.example/go?target=translation&product=TW18&version=18.0.1%20beta"
              "&lang=de-DE");
    // Characters with a meaning in a query are encoded: a b&c becomes a%20b%26c and x=y becomes
    // x%3Dy, so neither value can add a parameter of its own.
    EXPECT_EQ(services->makeLinkUrl(u"a b&c", u"x=y").toStdString(),
              "https://links.example/go?target=a%20b%26c&product=TW18&version=18.0.1%20beta"
              "&lang=de-DE&extra=x%3Dy");
    // An assertion, so that a link that was not opened does not cost the ten-second wait below.
    ASSERT_TRUE(services->openLinkById(CZubInetManager::kLinkAdditionalLanguages));
    // The leading 1 is the argument count: the ampersands did not split the link on its way to the
    // script. The link equals the one made for the target translation above.
    EXPECT_EQ(opener.arguments(),
              "1\nhttps://links.example/go?target=translation&product=TW18&version=18.0.1%20beta"
              "&lang=de-DE\n");
    // An id without a target: the link of the empty target.
    EXPECT_EQ(services->makeLinkUrl(u"", vanto::String(vanto::null)).toStdString(),
              "https://links.example/go?target=&product=TW18&version=18.0.1%20beta&lang=de-DE");
    // The stored base outlives the manager, so it is emptied again for tests that run later in the
    // same process.
    setLinkBase(u"");
}

// Answers of a library table whose calls the test sets and counts.
struct Recorded {
    int shutdowns = 0;
    int freedWide = 0;
    std::int32_t answer = 0;
};
// The lambdas of the table capture nothing, so they reach the answer and the counters through this
// global.
Recorded g_recorded;

SovrelLibrary recordingLibrary() {
    // Starting from the linked table keeps its entries for the calls that are not replaced below.
    SovrelLibrary library = zub_manager2::linkedSovrelLibrary();
    // The comma expression counts the call first and then returns 0.
    library.Shutdown = [](int32_t) -> int32_t { return ++g_recorded.shutdowns, 0; };
    library.ProcessMenuItem = [](SovrelWindow, int32_t) { return g_recorded.answer; };
    library.ProcessInAppMessage = [](SovrelWindow, int32_t) { return g_recorded.answer; };
    library.UpdateMessages = [](SovrelWindow) { return g_recorded.answer; };
    library.StartAllChecks = [](SovrelWindow) { return g_recorded.answer; };
    library.ProblemReportSend = [](SovrelWindow) { return g_recorded.answer; };
    library.CanContactSupport = [](SovrelWindow) { return g_recorded.answer; };
    library.GetMenuItemsTextByMenuID = [](int32_t) -> char16_t* {
        // Room for three letters and the terminating zero; the copy of 4 units takes the zero
        // along. It is allocated with malloc because the replaced FreeWideString releases it with
        // free.
        auto* text = static_cast<char16_t*>(std::malloc(4 * sizeof(char16_t)));
        std::copy_n(u"Buy", 4, text);
        return text;
    };
    library.FreeWideString = [](char16_t* text) {
        ++g_recorded.freedWide;
        std::free(text);
    };
    return library;
}

TEST(ZubInetManager, AnswersMapToBooleansAndTheLibraryShutsDownOnce) {
    // Clears the counters, since the global would carry over values when the test is repeated in
    // one process.
    g_recorded = {};
    auto services = vanto::newObject<CZubInetManager>(facts(), recordingLibrary());
    for (const std::int32_t answer : {0, 1, 2, 7, 8, -1}) {
        g_recorded.answer = answer;
        // Only 1 and 7 count as a no for these five calls; 0, 2, 8 and even -1 come out as true.
        const bool expected = answer != 1 && answer != 7;
        EXPECT_EQ(services->processMenuItem(1), expected) << answer;
        EXPECT_EQ(services->processInAppMessage(0), expected) << answer;
        EXPECT_EQ(services->updateMessages(), expected) << answer;
        EXPECT_EQ(services->startAllChecks(), expected) << answer;
        EXPECT_EQ(services->sendProblemReport(), expected) << answer;
        // The unmapped number of the startAllChecks() call stays readable, so a caller can tell 1
        // from 7, which are both false.
        EXPECT_EQ(services->startAllChecksResult(), answer);
        bool answered = false;
        // Support follows another rule: only 8 gives true, and the flag is set only for 1. So 8
        // gives true with the flag unset, 1 gives false with the flag set, and 0 gives false with
        // the flag unset.
        EXPECT_EQ(services->canContactSupport(&answered), answer == 8) << answer;
        EXPECT_EQ(answered, answer == 1) << answer;
    }
    EXPECT_EQ(services->getMenuItemTextByMenuId(4).toStdU16String(), u"Buy");
    // One text fetched, one text released: the manager keeps a copy and gives the library's buffer
    // back.
    EXPECT_EQ(g_recorded.freedWide, 1);
    services->shutdown(0);
    // The second call must stop in the manager, so the library's counter stays at 1.
    services->shutdown(0);
    EXPECT_EQ(g_recorded.shutdowns, 1);
}

}  // namespace
