/*
 * Supplies the tests with a fake application and with helpers that run command-line tools and tidy
 * text for comparison. A FakeApp hands itself to setAppServices on construction, and a test steers
 * or inspects its answers through the public fields. Profile reads and writes go to maps in
 * memory, so a value written by one object can be read by a later one as long as the FakeApp
 * lives. Those maps and the message list share one lock; the other fields have none and should be
 * set before other threads start.
 */
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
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
    // The body runs after the fields below are built, so the pointer registered here already leads
    // to a usable report and settings. Keep one FakeApp alive at a time: a second registers over
    // the first, and the destructor passes nullptr instead of an earlier pointer.
    FakeApp() { setAppServices(this); }
    ~FakeApp() override { setAppServices(nullptr); }

    // Lends the address of a member: the caller must not delete it or use it after the FakeApp is
    // gone.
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
    // Handles the three placeholders one after the other and leaves other % names as they are; the
    // number is ignored. "%APP% %X%" gives "Tarnwell %X%".
    std::u16string ExpandString(const std::u16string& text, int) override {
        std::u16string out = text;
        for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{
                 {u"%APPNAME%", u"Tarnwell Suite"},
                 {u"%APP%", u"Tarnwell"},
                 {u"%IMPORTANTDTCS%", u"CD/DVD/Blu-ray"}}) {
            // Each search starts again at the front of the text. That ends only because no
            // replacement contains its own placeholder, a rule that new pairs must keep.
            for (std::size_t at; (at = out.find(from)) != std::u16string::npos;) {
                out.replace(at, from.size(), to);
            }
        }
        return out;
    }
    std::vector<LanguageFileFacts> GetLoadedLanguageFiles() override {
        // Lets a test see how a caller copes when this service throws instead of answering.
        if (languageFilesFail) {
            throw std::runtime_error("language folder unreadable");
        }
        return languageFiles;
    }

    std::u16string GetResourceFolder() override { return resourceFolder; }
    std::u16string GetSkinFolder() override { return skinFolder; }
    std::u16string GetDefaultSkinImagesFolder() override { return defaultSkinImagesFolder; }
    std::u16string GetCurrentSkinFolder() override { return currentSkinFolder; }
    std::u16string GetRegistryKey() override { return registryKey; }

    // Strings and numbers live in separate maps: an entry written with WriteProfileInt is not
    // found here, and the default comes back.
    std::u16string GetProfileString(const std::u16string& section, const std::u16string& entry,
                                    const std::u16string& defaultValue) override {
        const std::lock_guard lock(settingsLock);
        const auto found = strings.find(settingKey(section, entry));
        return found != strings.end() ? found->second : defaultValue;
    }
    bool WriteProfileString(const std::u16string& section, const std::u16string& entry,
                            const std::u16string& value) override {
        const std::lock_guard lock(settingsLock);
        strings[settingKey(section, entry)] = value;
        return true;
    }
    int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                      int defaultValue) override {
        const std::lock_guard lock(settingsLock);
        const auto found = ints.find(settingKey(section, entry));
        return found != ints.end() ? found->second : defaultValue;
    }
    bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                         int value) override {
        const std::lock_guard lock(settingsLock);
        ints[settingKey(section, entry)] = value;
        return true;
    }
    int ShowMessageNoCaption(const std::u16string& text, unsigned style) override {
        const std::lock_guard lock(settingsLock);
        // The thread id is kept so that a test can tell which thread asked for the message.
        messages.push_back({text, style, std::this_thread::get_id()});
        return 1;
    }

    // Settings keys as the application compares them: without regard to case.
    static std::u16string settingKey(const std::u16string& section, const std::u16string& entry) {
        // Section "Logs" and entry "5" give "logs/5". Only A to Z are folded. Tests that reach
        // into the maps directly must build their keys with this method, or the profile methods
        // will not find the values.
        std::u16string key = section + u"/" + entry;
        for (char16_t& c : key) {
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
        }
        return key;
    }

    struct Message {
        std::u16string text;
        unsigned style;
        std::thread::id thread;
    };

    CSessionReport report;
    // Taken by the profile methods and ShowMessageNoCaption. It is not recursive, so none of them
    // may call another while holding it. Direct access to the maps or messages bypasses it and
    // belongs where no other thread is using the application.
    std::mutex settingsLock;
    std::map<std::u16string, std::u16string> strings;
    std::map<std::u16string, int> ints;
    std::vector<Message> messages;
    std::u16string resourceFolder = u"/opt/tarnwell/share/tarnwell/";
    std::u16string skinFolder;
    std::u16string defaultSkinImagesFolder;
    std::u16string currentSkinFolder;
    std::u16string registryKey = u"Software\\Quilmont\\Quilmont Tarnwell Suite 2017";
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
    // Without this case a failure that printed nothing would return an empty string, which callers
    // read as well-formed.
    if (result.exitCode != 0 && result.output.empty()) {
        return "xmllint failed to run";
    }
    return result.output;
}

// Every time text replaced by "T", so that printed reports can be compared.
inline std::string withoutTimes(const std::string& text) {
    // Built on the first call and reused. It checks the shape only, not the ranges: "at 2017-99-99
    // 77:00:00" also becomes "at T".
    static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(text, time, "T");
}

}  // namespace support_test
