// The shell's error reports, crash and problem reports: errors the GUI catches, exceptions that
// escape the main window's modal loop, the problem report's file and the crash handler of the
// engine's start.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvad/app/ErrorReporting.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/support/CrashHandler.h"
#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "vanto/core/Exception.h"

namespace {

namespace fs = std::filesystem;

// A program exception of the skin manager's kind.
class CTestSkinException : public CExceptionBase {
public:
    // The message is set through the base class, which is where the code that describes the
    // exception can read it.
    explicit CTestSkinException(const std::string& message) { SetMessage(message); }
};

// Each test passes its own name and so gets its own folder, which keeps the reports of one test
// out of the checks of another.
std::string folderOfTest(const char* name) {
    return std::string(::testing::TempDir()) + "kelvad-reports-" + name;
}

// Mirrors the layout below the STATE folder that the tests use as XDG_STATE_HOME; a change to the
// program's log path has to be repeated here.
fs::path logFolder(const char* name) {
    return fs::path(folderOfTest(name)) / "STATE" / "tarnwell" / "logs";
}

// Every attribute value of the elements of a name in the run report.
std::vector<std::string> reportValues(CSessionReport& report, const char* element,
                                      const char* attribute) {
    std::vector<std::string> values;
    // Held in a std::function and captured by reference so that it can call itself. A node is
    // handled before its children, so the values come in document order and the tests may take the
    // last ones as the latest entries.
    std::function<void(const TiXmlElement&)> walk = [&](const TiXmlElement& node) {
        if (node.ValueStr() == element && node.Attribute(attribute) != nullptr) {
            values.emplace_back(node.Attribute(attribute));
        }
        for (const TiXmlElement* child = node.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            walk(*child);
        }
    };
    // A report without a root element gives an empty list.
    if (report.GetRootElement() != nullptr) {
        walk(*report.GetRootElement());
    }
    return values;
}

// The tear-down the run did not reach because an exception left it.
void tearDown(CKelvadApp& app) {
    for (const SGuiStep& step : app.MakeGuiSequence().tearDown) {
        step.run();
    }
}

// One exception to let escape: raise throws it, text is the description expected for it, and
// sameKind tells whether what arrived outside is still that exception.
struct SEscapeCase {
    const char* name;
    std::function<void()> raise;
    const char* text;
    std::function<bool(std::exception_ptr)> sameKind;
};

template <class E>
std::function<bool(std::exception_ptr)> caughtAs() {
    // An exception_ptr can only be examined by throwing it again. Catching by const reference also
    // accepts classes derived from E, and anything else ends in the second handler as false.
    return [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    };
}

TEST(ShellReports, EscapedExceptionsAreNamedByKindAndSavedAsCrashReports) {
    // The prefix depends on the kind of exception, and an int has no message, so nothing follows
    // its prefix. The std case carries <, >, quotes and & because its text must survive the way
    // into an XML file. The int case has its own check to compare the value 7 as well as the type.
    const std::vector<SEscapeCase> cases = {
        {"error", [] { throw vanto::CError(vanto::String("the disc went away")); },
         "vanto::the disc went away", caughtAs<vanto::CError>()},
        {"skin", [] { throw CTestSkinException("No skin was accepted"); },
         "ExeptionBase::No skin was accepted", caughtAs<CTestSkinException>()},
        {"std", [] { throw std::runtime_error("vector <out> of \"range\" & more"); },
         "stdexception::vector <out> of \"range\" & more", caughtAs<std::runtime_error>()},
        {"int", [] { throw 7; }, "unknown exceptiontype::",
         [](std::exception_ptr error) {
             try {
                 std::rethrow_exception(error);
             } catch (int value) {
                 return value == 7;
             } catch (...) {
                 return false;
             }
         }},
    };
    for (const SEscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellTestAppPtr app = makeShellTestApp(folderOfTest("escaped"), CFeatureSet{1});
        ASSERT_TRUE(app->LoadEngine());
        app->onRun = [&](wxDialog&) {
            // The cases share one log folder, so a crash report of the previous case would still
            // be there. Deleting it first makes the new one crashreport_0001.xml again. This is
            // done inside the run because the log-file manager exists only once the GUI has
            // started.
            app->GetLogFileManager()->DeleteCrashFiles();
            c.raise();
        };
        std::exception_ptr escaped;
        try {
            app->RunGui();
        } catch (...) {
            // RunGui must let the exception out after recording it. The pointer keeps it alive
            // beyond the handler for the checks below.
            escaped = std::current_exception();
        }
        ASSERT_TRUE(escaped);
        EXPECT_TRUE(c.sameKind(escaped));
        EXPECT_EQ(DescribeEscapedException(escaped), c.text);
        const std::vector<std::string> errors =
            reportValues(app->GetSessionReport(), "ERROR", "descr");
        // Has to be an ASSERT: with fewer than two entries, size() - 2 would wrap around and read
        // outside the vector.
        ASSERT_GE(errors.size(), 2u);
        // The heading and the description are two separate entries, and they must be the last two
        // in this order.
        EXPECT_EQ(errors[errors.size() - 2], "exception in kelvatu:");
        EXPECT_EQ(errors.back(), c.text);
        const fs::path report = logFolder("escaped") / "crashreport_0001.xml";
        ASSERT_TRUE(fs::exists(report));
        const std::string bytes = support_test::readFile(report);
        // The file has to begin with the UTF-8 byte order mark.
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(bytes.find("exception in kelvatu:"), std::string::npos);
        // Shows that the special characters in the message were escaped and the file is
        // well-formed XML.
        EXPECT_EQ(support_test::xmllintComplaints(report), "");
        tearDown(*app);
    }
}

TEST(ShellReports, WithoutALogFolderTheErrorsStillReachTheRunReport) {
    const ShellTestAppPtr app = makeShellTestApp(folderOfTest("nolog"));
    // The engine is not loaded here, so the run report is initialised directly to have something
    // to write to.
    app->GetSessionReport().Init();
    // No GUI start: no log-file manager to make a crash report.
    app->RecordEscapedException(std::u16string(u"stdexception::Ärger"));
    const std::vector<std::string> errors = reportValues(app->GetSessionReport(), "ERROR", "descr");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "exception in kelvatu:");
    // The text was passed as UTF-16 and is read back as narrow text, so the umlaut checks the
    // conversion.
    EXPECT_EQ(errors[1], "stdexception::Ärger");
}

TEST(ShellReports, CaughtErrorsAreRecordedAndAFatalOneMakesTheProblemReport) {
    const ShellTestAppPtr app = makeShellTestApp(folderOfTest("caught"), CFeatureSet{1});
    ASSERT_TRUE(app->LoadEngine());
    app->onRun = [&](wxDialog&) {
        // With false as the last argument an error is only recorded: no message is shown and no
        // problem report is made, which is checked before the fatal error below changes both.
        app->ReportError("an unknown exception occurred in CMainDlg::OnCommand", false);
        app->ReportException(vanto::CError(vanto::String("no drive")), false);
        EXPECT_TRUE(app->shown.empty());
        EXPECT_TRUE(app->GetLastProblemReport().empty());
        // The fatal error leads to one message and the problem report, yet the loop goes on and
        // RunGui ends normally with 0.
        app->ReportError("an unknown exception occurred in CTitleWnd::OnPaint", true);
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_EQ(app->shown, std::vector<std::string>{kFatalErrorMessage});
    EXPECT_EQ(app->styles, std::vector<std::uint32_t>{CKelvadApp::kMbOk});
    const std::vector<std::string> errors = reportValues(app->GetSessionReport(), "ERROR", "descr");
    // Searched for instead of compared by position, since other errors of the run may be in the
    // report as well.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "an unknown exception occurred in CMainDlg::OnCommand"),
              errors.end());
    // The library exception leaves a VANTOEXCEPTION element with a time.
    EXPECT_FALSE(reportValues(app->GetSessionReport(), "VANTOEXCEPTION", "time").empty());
    // The problem report: a temporary report of the log folder with the system's blocks.
    const fs::path report = app->GetLastProblemReport();
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(std::regex_match(report.filename().string(), std::regex(R"(temp-log_\d{4}\.xml)")));
    EXPECT_EQ(report.parent_path(), logFolder("caught"));
    const std::string text = support_test::readFile(report);
    for (const char* part :
         {"id=\"kelvatu\"", "<processor>", "id=\"processes\"", "<process id=", "id=\"logfiles\"",
          "id=\"registers\"", "Exception Report Quilmont Tarnwell Suite 2017"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(support_test::xmllintComplaints(report), "");
    // Its processes are the program's own: the test program and what it started, no other.
    const std::regex processEntry(R"re(<process id="(\d+)" pid="(\d+)")re");
    // Starts with the test's own process and grows as entries are accepted. The pid attribute
    // holds the parent: if the test is 100, an entry with id 105 and pid 100 passes, and then one
    // with id 107 and pid 105 passes because 105 was added. This needs parents to be listed before
    // their children.
    std::set<std::string> own = {std::to_string(::getpid())};
    std::size_t entries = 0;
    for (auto found = std::sregex_iterator(text.begin(), text.end(), processEntry);
         found != std::sregex_iterator(); ++found, ++entries) {
        const std::string id = (*found)[1];
        EXPECT_TRUE(id == std::to_string(::getpid()) || own.contains((*found)[2]))
            << "a process of another program: " << found->str();
        own.insert(id);
    }
    // Without this, a report with no process entries would pass the loop unchecked.
    EXPECT_GE(entries, 1u);
    EXPECT_NE(text.find("<process id=\"" + std::to_string(::getpid()) + "\" pid=\"" +
                        std::to_string(::getppid()) + "\""),
              std::string::npos);
}

TEST(ShellReports, TheUserCanDeclineTheProblemReport) {
    class CDecliningApp : public CShellTestApp {
    public:
        using CShellTestApp::CShellTestApp;
        int ShowMessage(const wxString& text, const wxString& caption,
                        std::uint32_t style) override {
            // The base class still records the text and style, so the question can be checked
            // although the answer is no.
            CShellTestApp::ShowMessage(text, caption, style);
            return kIdNo;
        }
    };
    // The folders are set by hand because this test creates its own application class, and they
    // must be in place before the application starts using them.
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(),
                 (folderOfTest("decline") + "/" + kind).c_str(), 1);
    }
    // Constructing a wxApp makes it the global instance, so the previous one is remembered and put
    // back.
    wxAppConsole* const current = wxApp::GetInstance();
    auto* const app = new CDecliningApp(CFeatureSet{1});
    wxApp::SetInstance(current);
    const ShellTestAppPtr owner(app);
    app->InitFeatureSet();
    ASSERT_TRUE(app->LoadEngine());
    app->onRun = [&](wxDialog&) { app->OfferProblemReport(false, true, false, false, u"", u""); };
    EXPECT_EQ(app->RunGui(), 0);
    // The question was asked exactly once, and after the refusal no report path is set.
    EXPECT_EQ(app->shown, std::vector<std::string>{"Would you like to send a report to Quilmont?"});
    EXPECT_EQ(app->styles, std::vector<std::uint32_t>{36});
    EXPECT_TRUE(app->GetLastProblemReport().empty());
}

TEST(ShellReports, TheEngineStartInstallsTheCrashHandler) {
    const ShellTestAppPtr app = makeShellTestApp(folderOfTest("handler"));
    // Loading the engine is enough to install the handler; the GUI is not run here.
    ASSERT_TRUE(app->LoadEngine());
    EXPECT_TRUE(IsCrashHandlerInstalled());
}

}  // namespace
