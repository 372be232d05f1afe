/*
 * Answers the pages' small questions from profile settings, feature flags, the current project and
 * the engine's entry points, and prepares a few texts. Most methods only read the application's
 * state and fall back to a plain default when a helper object is absent. The longest path is the
 * log one: AddLogFileEntries reads a file in steps, joins the bytes to lines, escapes each line
 * with EscapeLogText and adds it to the XML node.
 */
#include "kelvad/app/PageServices.h"

#include <cstdio>
#include <fstream>
#include <string_view>

#include <tinyxml.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/SessionlessTypes.h"
#include "vanto/core/URI.h"

namespace {

// "%" is not in the set, so a percent sign of the text is itself written as "%25" and cannot pass
// for the start of an escape.
constexpr std::u16string_view kPassing = u" !'()*-./:[\\]_~";
// A log line is read in steps of this many bytes.
constexpr std::size_t kReadStep = 64;

bool passes(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           kPassing.find(c) != std::u16string_view::npos;
}

bool settingOn(const CKelvadApp& app, const char16_t* section, const char16_t* name,
               std::int32_t fallback) {
    return app.GetProfileInt(vanto::String(section), vanto::String(name), fallback) != 0;
}

}  // namespace

std::u16string EscapeLogText(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (passes(c)) {
            out += c;
            continue;
        }
        char digits[8];
        // U+00E9 gives "%E9" and U+20AC gives "%20AC". A character outside the basic plane arrives
        // as two surrogates and gives two four-digit groups. The longest result, five characters
        // and the null, fits the buffer.
        std::snprintf(digits, sizeof digits, c <= 0xFF ? "%%%02X" : "%%%04X",
                      static_cast<unsigned>(c));
        for (const char* d = digits; *d; ++d) {
            out += static_cast<char16_t>(*d);
        }
    }
    return out;
}

std::string FolderPartOf(const std::string& location) {
    const std::size_t slash = location.find_last_of('/');
    return slash == std::string::npos ? location : location.substr(0, slash + 1);
}

bool CKelvadApp::IsShowProblemGuideEnabled() const {
    return settingOn(*this, u"General", u"ShowProblemGuide", 1);
}

bool CKelvadApp::IsTrayCloseOnVerify() const {
    return settingOn(*this, u"General", u"TrayCloseOnVerify", 0);
}

bool CKelvadApp::GetNotifyAfterShutdown() const {
    return IsFeatureEnabled(kFeatureNotifyAfterShutdown) &&
           settingOn(*this, u"Writeoptions", u"NotifyAfterShutdown", 1);
}

bool CKelvadApp::IsCopyOnTheFly() const {
    return m_settings.GetProfileInt(m_settings.ProjectSection(vanto::String(u"WriteOptions")),
                                    vanto::String(u"OnTheFly"), 0) != 0;
}

bool CKelvadApp::IsVerifyEnabled() const {
    return m_writeOptions && m_writeOptions->GetOption(4) != 0;
}

bool CKelvadApp::GetMultisessionDefault() const {
    return !isSessionlessProjectType(m_currentProjectType);
}

bool CKelvadApp::IsDiscTypeRewriteable(std::int32_t discType) const {
    // The entry is a function pointer that may be null; then no disc type counts as rewriteable.
    const auto rewriteable = m_engine.Entries().IsDiscTypeRewriteable;
    return rewriteable && rewriteable(discType);
}

bool CKelvadApp::IsReleaseVersion() const {
    const std::string& version = GetAppInfo().version;
    // The search is case-sensitive; a version with neither word, even an empty one, counts as a
    // release.
    return version.find("beta") == std::string::npos && version.find("alpha") == std::string::npos;
}

std::u16string CKelvadApp::GetTempFileName(const std::u16string& key, bool& existed) {
    existed = false;
    if (!m_tempFiles) {
        return {};
    }
    // Asked before GetTempFile, so that the flag tells the state from before that call.
    existed = m_tempFiles->HasTempFile(key);
    return m_tempFiles->GetTempFile(key);
}

void CKelvadApp::AddLogFileEntries(TiXmlElement& node, const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    char buffer[kReadStep];
    // Decodes only whole lines: a UTF-8 sequence cut by the end of a read step is complete again
    // by then. A carriage return before the line feed stays in the line and comes out as "%0D".
    const auto flush = [&] {
        const std::u16string text =
            EscapeLogText(vanto::String::fromUTF8Bytes(line).toStdU16String());
        TiXmlElement entry("logentry");
        entry.SetAttribute(
            "value",
            vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString());
        node.InsertEndChild(entry);
        line.clear();
    };
    // The last read normally falls short and fails, yet gcount still tells its bytes: a file of
    // 100 bytes gives steps of 64 and 36. A file that cannot be opened adds no entries.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        const std::string_view step(buffer, static_cast<std::size_t>(file.gcount()));
        for (const char c : step) {
            if (c == '\n') {
                flush();
            } else {
                line += c;
            }
        }
    }
    // Takes a last line without a line feed; a file ending in one gets no extra empty entry,
    // though empty lines in between do get theirs.
    if (!line.empty()) {
        flush();
    }
}

std::string CKelvadApp::GetProjectFolderText() const {
    if (m_projManager) {
        return FolderPartOf(m_projManager->GetLocationText());
    }
    if (m_project.projectFile.empty()) {
        return {};
    }
    // The folder of the project file as the user knows it: a local path.
    const std::string folder = FolderPartOf(m_project.projectFile);
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(folder));
    // Without a URI for the folder, its text is returned as stored.
    return uri ? vanto::nativePathOfURI(*uri, true).toStdString() : folder;
}

bool CKelvadApp::FinishModuleWrite() const {
    // Without the manager there is nothing to finish, which counts as success.
    return !m_wxManager || m_wxManager->FinishWrite();
}
