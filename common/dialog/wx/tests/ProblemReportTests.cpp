#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/string.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/dialog/wx/ProblemReport.h"
#include "vanto/data/ValueStore.h"
#include "vanto/win32/RegistryValueStore.h"
#include "wxutil/LogManager.h"

namespace common::components::wx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kFormTemplate = fs::path(TW_FORMS_DIR) / "problemreport.html";

std::string readFile(const fs::path& file) {
    // A file that cannot be opened gives an empty string, just like an empty file. Binary mode
    // keeps the bytes as they are, so comparisons are exact.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text can be read as soon as the function returns. Existing content is replaced. The folder
    // must exist, since a stream creates none.
    std::ofstream(file, std::ios::binary) << text;
}

// Records the entries the report makes; the log file is the one given.
class CRecordingLog : public vanto::CObject, public wxutil::ILogManager {
public:
    explicit CRecordingLog(fs::path file) : m_file(std::move(file)) {}
    void info(const wxString&, const wxString&) override {}
    void exception(const wxString& component, const wxString& text) override {
        // Both parts go into one string, for example "ProblemReport: read log.txt", so a test can
        // compare the component and the text at once.
        errors.push_back((component + ": " + text).ToStdString());
    }
    void raw(const wxString&, const wxString&) override {}
    void logFile(const wxString&, const wxFileName&) override {}
    wxString getLogFile() override { return wxString::FromUTF8(m_file.string()); }

    std::vector<std::string> errors;

private:
    fs::path m_file;
};

class ProblemReportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name over the six X in place, so it needs this writable
        // string; afterwards the pattern holds the real path.
        std::string pattern = (fs::temp_directory_path() / "tw-report-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
        // The settings of the test, and a desktop opener that records its arguments.
        ::setenv("XDG_CONFIG_HOME", (s_root / "config").c_str(), 1);
        // Has to exist before the script is written into it.
        fs::create_directories(s_root / "bin");
        // It records beside the page it opens, so that each test sees only its own pages.
        const fs::path opener = s_root / "bin" / "xdg-open";
        // The script writes to a name with its process id and then renames it within the same
        // folder. opened() polls for the final name, so it cannot read a half-written record.
        writeFile(
            opener,
            "#!/bin/sh\nd=$(dirname \"$1\")\nprintf '%s|%s' \"$#\" \"$1\" > \"$d/opened.$$\"\n"
            "mv \"$d/opened.$$\" \"$d/opened\"\n");
        // A PATH lookup only runs files with the execute permission, which a newly written file
        // does not have.
        fs::permissions(opener, fs::perms::owner_all);
        // The scratch bin goes in front so that its xdg-open is found first. The old PATH stays
        // behind it because the script itself needs dirname and mv, and one test runs tidy.
        const char* path = std::getenv("PATH");
        ::setenv("PATH",
                 ((s_root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    static void TearDownTestSuite() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(s_root, ignored);
    }

    void SetUp() override {
        // Test names are unique within the suite, so no test sees the output of another.
        m_out = s_root / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_out);
        m_logFile = m_out / "log.txt";
    }

    CProblemReport report(const fs::path& templatePath, const fs::path& logo = {}) {
        // The fixed values return in the expected texts: the identity case reads "TWS Gold 5.1.0
        // de en", while the page title uses "Tarnwell". Without a logo argument the logo path is
        // an empty string.
        return CProblemReport(wxString::FromUTF8(templatePath.string()),
                              wxString::FromUTF8(logo.string()), "Gold", "5.1.0", "de", "Tarnwell",
                              "TWS", "en", wxString::FromUTF8(m_out.string()));
    }

    std::vector<fs::path> pages() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_out)) {
            // The whole name must match, "cmn" with eight hex digits and ".htm", so log.txt,
            // template.html and the opener's record are not counted. Subfolders are not searched.
            if (std::regex_match(entry.path().filename().string(),
                                 std::regex("cmn[0-9A-Fa-f]{8}\\.htm"))) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // What the opener got: "<argument count>|<first argument>", or empty after a while.
    std::string opened() const {
        // The opener is a process of its own and may finish after show() has returned. 500 rounds
        // of 20 ms wait about 10 seconds at most.
        for (int i = 0; i < 500; ++i) {
            if (fs::exists(m_out / "opened")) {
                return readFile(m_out / "opened");
            }
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    static fs::path s_root;
    fs::path m_out;
    fs::path m_logFile;
};

fs::path ProblemReportTest::s_root;

TEST_F(ProblemReportTest, TheShippedFormIsFilledValidAndOpensWithTheLogShownLiterally) {
    // The log holds markup and also placeholder names. The names must survive, which shows that
    // inserted log text is not searched for placeholders again.
    const std::string log = "12:00 start\n<script>alert('x')</script> #PRODUCT# #LOGO# & \"q\"\n";
    writeFile(m_logFile, log);
    // The source lies in a subfolder, so a logo found directly in m_out can only be the copy.
    const fs::path logo = m_out / "logo-source" / "quilmontLogo.png";
    fs::create_directories(logo.parent_path());
    writeFile(logo, "picture");
    const auto logManager = vanto::newObject<CRecordingLog>(m_logFile);

    report(kFormTemplate, logo).show(*logManager);

    EXPECT_TRUE(logManager->errors.empty());
    const std::vector<fs::path> written = pages();
    ASSERT_EQ(written.size(), 1u);
    // The leading 1 is the argument count: the path arrives as a single argument.
    EXPECT_EQ(opened(), "1|" + written[0].string());
    const std::string page = readFile(written[0]);
    EXPECT_NE(page.find("&lt;script&gt;alert('x')&lt;/script&gt; #PRODUCT# #LOGO# &amp; "
                        "&quot;q&quot;"),
              std::string::npos);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.find("action=\"https://support.quilmont.com"
                        "/frontend/support/php/sendproblemreport.php\""),
              std::string::npos);
    EXPECT_NE(page.find("<title>Problem Report: Tarnwell</title>"), std::string::npos);
    EXPECT_NE(page.find("name=\"product\" value=\"TWS\""), std::string::npos);
    // Every placeholder outside the log was replaced.
    const std::string withoutLog = page.substr(0, page.find("12:00 start"));
    // The part from the log onwards is cut off first, because its #PRODUCT# and #LOGO# are meant
    // to stay.
    EXPECT_FALSE(std::regex_search(withoutLog, std::regex("#[A-Z]+#"))) << withoutLog;
    // The template names the logo by its file name: it is copied beside the page.
    EXPECT_EQ(readFile(m_out / "quilmontLogo.png"), "picture");

    // tidy writes its messages to stderr, hence the redirection into the pipe. It exits with 0
    // only if it has neither errors nor warnings.
    const std::string tidy = "tidy -e -q '" + written[0].string() + "' 2>&1";
    std::string messages;
    FILE* const pipe = ::popen(tidy.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    // Reads up to the end of the output before pclose, so that tidy can write everything and the
    // messages are there if the check fails.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        messages += buffer;
    }
    EXPECT_EQ(::pclose(pipe), 0) << messages;
}

TEST_F(ProblemReportTest, TemplatesAreFilledAsTheirPlaceholdersAsk) {
    writeFile(m_logFile, "log");
    const fs::path logo = m_out / "pictures" / "logo.png";
    fs::create_directories(logo.parent_path());
    writeFile(logo, "picture");
    const struct {
        const char* name;
        std::string templateText;
        fs::path logo;
        bool beta;
        std::string expected;
        bool logoCopied;
    } cases[] = {
        {"no placeholder", "plain <b>text</b> # LOGO", logo, false, "plain <b>text</b> # LOGO",
         true},
        {"logo place", "<img src=\"#LOGO#\">", logo, false,
         "<img src=\"file://" + logo.string() + "\">", false},
        {"no logo path", "#LOGO#", {}, false, "#LOGO#", false},
        {"missing logo", "#LOGO#", m_out / "none.png", false, "#LOGO#", false},
        {"beta title",
         "#REPORTTITLE#|#THOUGHTS#|#ENCODING#",
         {},
         true,
         "Beta Report: Tarnwell||UTF-8",
         false},
        {"identity",
         "#PRODUCT# #EDITION# #VERSION# #LANG# #SYSLANG# #FORMENCTYPE#",
         {},
         false,
         "TWS Gold 5.1.0 de en application/x-www-form-urlencoded",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so pages and the logo copy of the previous case must go
        // first, or the count of one and the logo check would be wrong. pages() has finished its
        // listing before the first removal.
        for (const fs::path& page : pages()) {
            fs::remove(page);
        }
        fs::remove(m_out / "logo.png");
        writeFile(m_out / "template.html", c.templateText);
        const auto logManager = vanto::newObject<CRecordingLog>(m_logFile);
        CProblemReport form = report(m_out / "template.html", c.logo);
        form.setBeta(c.beta);
        form.show(*logManager);
        EXPECT_TRUE(logManager->errors.empty());
        const std::vector<fs::path> written = pages();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(readFile(written[0]), c.expected);
        EXPECT_EQ(fs::exists(m_out / "logo.png"), c.logoCopied);
    }
}

TEST_F(ProblemReportTest, EachFailingStageIsRecordedAndNothingIsOpenedOrLeftBehind) {
    writeFile(m_out / "template.html", "<form action=\"#FORMACTION#\">#REPORT#</form>");
    writeFile(m_logFile, "log");
    const auto settings = vanto::newObject<vanto::win32::CRegistryValueStore>(
        vanto::win32::registryRootKey(vanto::String("HKEY_CURRENT_USER")),
        vanto::String(CProblemReport::kSettingsKey), vanto::kValueStoreReadWrite);
    // Each case breaks one stage and names the single entry expected for it. The file names in the
    // entries are fixed: the missing log here is none.txt, yet the entry says log.txt.
    const struct {
        const char* name;
        fs::path templatePath;
        fs::path logFile;
        const char* serviceAddress;  // null: not set
        std::string error;
    } cases[] = {
        {"missing template", m_out / "none.html", m_logFile, nullptr,
         "ProblemReport: read problemreport.html"},
        {"missing log", m_out / "template.html", m_out / "none.txt", nullptr,
         "ProblemReport: read log.txt"},
        {"plain http service", m_out / "template.html", m_logFile, "http://reports.example",
         "ProblemReport: send problem report"},
        {"service without host", m_out / "template.html", m_logFile, "https:///reports",
         "ProblemReport: send problem report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.serviceAddress != nullptr) {
            settings->setString(vanto::String(CProblemReport::kServiceAddressValue),
                                vanto::String(c.serviceAddress));
        }
        const auto logManager = vanto::newObject<CRecordingLog>(c.logFile);
        report(c.templatePath).show(*logManager);
        // The value is taken out again after the report, so it cannot reach the next case or the
        // check of formAction() below.
        if (c.serviceAddress != nullptr) {
            settings->removeKey(vanto::String(CProblemReport::kServiceAddressValue));
        }
        EXPECT_EQ(logManager->errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(pages().empty());
    }
    // Gives an opener started by mistake time to leave its record before its absence is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(m_out / "opened"));

    // A service address of the settings is used as it is given.
    settings->setString(vanto::String(CProblemReport::kServiceAddressValue),
                        vanto::String("https://reports.example:8443/"));
    // The port is kept, and the trailing slash of the address does not lead to a double slash
    // before the path.
    EXPECT_EQ(CProblemReport::formAction().ToStdString(),
              "https://reports.example:8443/frontend/support/php/sendproblemreport.php");
    settings->removeKey(vanto::String(CProblemReport::kServiceAddressValue));
}

TEST_F(ProblemReportTest, TwoReportsWriteTwoPages) {
    writeFile(m_out / "template.html", "#REPORT#");
    writeFile(m_logFile, "log");
    const auto logManager = vanto::newObject<CRecordingLog>(m_logFile);
    report(m_out / "template.html").show(*logManager);
    report(m_out / "template.html").show(*logManager);
    EXPECT_TRUE(logManager->errors.empty());
    // Both pages go to the same folder from the same template, so a count of two means that the
    // second report did not overwrite the first.
    EXPECT_EQ(pages().size(), 2u);
}

}  // namespace
}  // namespace common::components::wx
