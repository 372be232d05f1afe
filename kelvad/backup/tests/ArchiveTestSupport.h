#pragma once
// What the tests of the archive side of a backup share: a folder tree in the test's temporary
// folder, the rule walk of a project over it, a scripted URI list, a callback that records and
// answers, and the -88 reports a message sink received.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "bckprj/Generator.h"
#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "kelvad/backup/BackupCallback.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

namespace archivetest {

namespace fs = std::filesystem;

inline std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}
inline std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// A new folder below the test's temporary folder, removed with its contents at the end.
class CTempTree {
public:
    CTempTree() {
        std::string pattern = ::testing::TempDir() + "bkarchiveXXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        m_root = pattern;
    }
    ~CTempTree() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    CTempTree(const CTempTree&) = delete;
    CTempTree& operator=(const CTempTree&) = delete;

    const fs::path& root() const { return m_root; }
    fs::path file(const std::string& relative, const std::string& content) const {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path folder(const std::string& relative) const {
        const fs::path path = m_root / relative;
        fs::create_directories(path);
        return path;
    }
    // "file:///.../relative", with "/" at the end for a folder.
    std::string uri(const std::string& relative, bool folder = false) const {
        std::string text = bckprj::uriFromPath((m_root / relative).string())->toString();
        return folder ? text + "/" : text;
    }

private:
    fs::path m_root;
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The walk that a backup project's one including rule makes over the folder, through control.
inline vanto::P<bckprj::IURIEnum> walkOf(const fs::path& folder, bckprj::IURIEnumControl* control) {
    const auto list = bckprj::makeObject<bckprj::CIncExcListGenerator>();
    const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
    rule->setId("all");
    rule->setIncludeRecursive(true);
    rule->getFilter()->setBaseUri(
        bckprj::createUri(bckprj::uriFromPath(folder.string())->toString() + "/").get());
    rule->getFilter()->setIncluding(true);
    list->insertRule(*rule, -1);
    return list->createUriEnum(control, nullptr);
}

// A list of URIs and failures, with the control asked about each failure as the project
// library asks it (0 the step again, 1 pass over it, anything else: thrown).
class CScriptedURIEnum final : public bckprj::CBase, public bckprj::IURIEnum {
public:
    struct SFailure {
        std::string uri;
    };
    using Entry = std::variant<std::string, SFailure>;

    CScriptedURIEnum(std::vector<Entry> entries, bckprj::IURIEnumControl* control)
        : m_entries(std::move(entries)), m_control(control) {}

    bool next() override {
        ++steps;
        for (;;) {
            if (m_next >= m_entries.size()) {
                m_current = nullptr;
                return false;
            }
            const Entry& entry = m_entries[m_next];
            if (const auto* text = std::get_if<std::string>(&entry)) {
                m_current = bckprj::createUri(*text);
                ++m_next;
                return true;
            }
            const bckprj::CFilesystemObjectException error(
                bckprj::createUri(std::get<SFailure>(entry).uri).get(), bckprj::kAccessDenied);
            const int answer = m_control ? m_control->onError(error) : 2;
            if (answer == 1) {
                ++m_next;
                continue;
            }
            if (answer != 0) {
                throw error;
            }
            // 0: the failure stays where it is and is met again.
        }
    }
    void reset() override { m_next = 0; }
    vanto::P<bckprj::IURI> getCurrentUri() const override { return m_current; }
    vanto::P<bckprj::IURIEnum> clone() const override {
        return bckprj::makeObject<CScriptedURIEnum>(m_entries, m_control.get());
    }

    // Lets the next step pass the failure it stands on (as if the object became readable).
    void healCurrentFailure() {
        if (m_next < m_entries.size() && std::holds_alternative<SFailure>(m_entries[m_next])) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_next));
        }
    }
    void setControl(bckprj::IURIEnumControl* control) { m_control = control; }

    int steps = 0;

private:
    std::vector<Entry> m_entries;
    vanto::P<bckprj::IURIEnumControl> m_control;
    std::size_t m_next = 0;
    vanto::P<bckprj::IURI> m_current;
};

// Records the questions and answers them from a script (skip when it runs dry); hooks run
// before the answer is given.
class CRecordingCallback final : public IBackupCallback {
public:
    bool AcceptItem(const std::u16string& path) override {
        accepted.push_back(utf8(path));
        if (onAccept) {
            onAccept(utf8(path));
        }
        for (const std::string& veto : vetoes) {
            if (utf8(path) == veto) {
                return false;
            }
        }
        return true;
    }
    int OnItemError(const std::u16string& text) override {
        errors.push_back(utf8(text));
        if (onError) {
            onError(utf8(text));
        }
        if (answers.empty()) {
            return kItemSkip;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int OnFatalError(const std::u16string&) override { return 0; }
    bool IsAborted() override { return false; }
    void OnProgress(int, double, double, double) override {}
    void OnIdle() override {}

    std::vector<std::string> vetoes;
    std::deque<int> answers;
    std::vector<std::string> accepted;
    std::vector<std::string> errors;
    std::function<void(const std::string&)> onAccept;
    std::function<void(const std::string&)> onError;
};

// One -88 report as the status page reads it.
struct SReport {
    std::string party;
    std::int32_t code = -1;  // the party's code or reason
    std::string message;
    std::string fileName;
    bool hasFileName = false;
};

inline std::string textProperty(vorx::IProperties& values, const char* name) {
    vorx::IInterface* object = nullptr;
    if (!values.GetInterface(name, &object) || object == nullptr) {
        return {};
    }
    const auto text = vorx::query<vorx::IString>(object, vorx::kIdString);
    object->Release();
    return text ? utf8(text->GetWideText()) : std::string();
}

inline std::vector<SReport> reportsOf(vorx::CMessageSink& sink) {
    std::vector<SReport> reports;
    for (const auto& message : sink.messages()) {
        EXPECT_EQ(message.id, -88);
        EXPECT_EQ(message.kind, 19);
        EXPECT_EQ(message.level, 19);
        if (!message.values) {
            continue;
        }
        vorx::IProperties& values = *message.values;
        SReport report;
        report.party = textProperty(values, "PartyID");
        const std::string codeName =
            report.party == "zubarc::CError" || report.party == "CRestoreBackupManager"
                ? report.party + "::ErrorCode"
                : report.party + "::Reason";
        values.GetInt32(codeName.c_str(), &report.code);
        report.message = textProperty(values, (report.party + "::Message").c_str());
        report.hasFileName = values.Contains("FILENAME");
        report.fileName = textProperty(values, "FILENAME");
        reports.push_back(report);
    }
    return reports;
}

inline vorx::Ref<vorx::CMessageSink> newSink() {
    return vorx::Ref<vorx::CMessageSink>::adopt(vorx::CMessageSink::create());
}

}  // namespace archivetest
