#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/data/tests/ZipTestSupport.h"

namespace support_test {

using vanto::testing::readFile;
using vanto::testing::runPython;
using vanto::testing::TemporaryFolder;
using vanto::testing::writeFile;

// An application with fixed facts and its own run report; registered while it lives.
class FakeApp : public IAppServices {
public:
    FakeApp() { setAppServices(this); }
    ~FakeApp() override { setAppServices(nullptr); }

    CSessionReport* GetSessionReport() override { return &report; }
    std::u16string GetAppName() override { return u"Tarnwell Suite"; }
    std::u16string GetCompanyName() override { return u"Quilmont"; }
    std::u16string GetShortVersion() override { return u"18.0"; }
    std::u16string GetLongVersion() override { return u"18.0.1.7"; }
    std::u16string GetProductCode() override { return productCode; }
    std::u16string GetLanguageIsoCode() override { return u"de-DE"; }
    std::u16string GetAppFolder() override { return appFolder; }
    std::u16string GetTempFolder(bool) override { return u"/home/a/.cache/tarnwell/twTempPath/"; }
    std::u16string GetInitialProjectFolder() override { return u"/home/a/Desktop/"; }
    ReportSettings GetReportSettings() override { return settings; }
    std::u16string ExpandString(const std::u16string& text, int) override {
        std::u16string out = text;
        for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{
                 {u"%APPNAME%", u"Tarnwell Suite"},
                 {u"%APP%", u"Tarnwell"},
                 {u"%IMPORTANTDTCS%", u"CD/DVD/Blu-ray"}}) {
            for (std::size_t at; (at = out.find(from)) != std::u16string::npos;) {
                out.replace(at, from.size(), to);
            }
        }
        return out;
    }
    std::vector<LanguageFileFacts> GetLoadedLanguageFiles() override {
        if (languageFilesFail) {
            throw std::runtime_error("language folder unreadable");
        }
        return languageFiles;
    }

    CSessionReport report;
    std::u16string productCode = u"Tarnwell Suite";
    std::u16string appFolder = u"/opt/tarnwell/";
    ReportSettings settings{u"https://tech.example/report/index2.py/sendreport",
                            u"application/x-www-form-urlencoded", u""};
    std::vector<LanguageFileFacts> languageFiles;
    bool languageFilesFail = false;
};

using ToolResult = vanto::testing::ProgramResult;

inline ToolResult runTool(std::vector<std::string> words) {
    return vanto::testing::runProgram(std::move(words));
}

// xmllint's complaints about the file (empty when it is well-formed, namespaces included).
inline std::string xmllintComplaints(const std::filesystem::path& file) {
    const ToolResult result = runTool({"xmllint", "--noout", file.string()});
    if (result.exitCode != 0 && result.output.empty()) {
        return "xmllint failed to run";
    }
    return result.output;
}

// Every time text replaced by "T", so that printed reports can be compared.
inline std::string withoutTimes(const std::string& text) {
    static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(text, time, "T");
}

}  // namespace support_test
