#pragma once
// What the exclusion dialog tests share: a backup rule list with the built-in exclusions of a
// fixed machine, file types from a fixed list, the suite's own skin over the dialogs as the
// application applies it, and an application whose message box answers as the test says.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/MimeFileTypes.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/dialogs/DialogSkinHost.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/win32/SystemImageList.h"

namespace exclusionstest {

inline SBuiltInFolderFacts annFacts() {
    SBuiltInFolderFacts facts;
    facts.home = "/home/ann";
    facts.tmpDir = "/home/ann/tmp";
    facts.suiteTemporary = "/tmp/tarnwell-1";
    facts.rootLibraryFolders = {"lib", "lib64"};
    return facts;
}

// A fresh backup's rule list: the built-in exclusions of Ann's machine and no user rule.
struct SBackupRules {
    SBackupRules() {
        rules.SetTypeNameSource([](const std::string&) { return std::string(); });
        rules.AddBuiltInExclusions();
    }
    int Count() const { return rules.GetRuleList()->getRuleCount(); }

    vanto::P<bckprj::IIncExcListGenerator> list =
        bckprj::makeObject<bckprj::CIncExcListGenerator>();
    CBackupRules rules{list, makeBuiltInFolders(annFacts())};
};

struct SFileType {
    std::string extension;
    std::string name;
    std::string perceivedType;
    std::string iconName;
};

// File types from a fixed list; Describe can be held until the test lets it go, so that a
// dialog opens while the types are still being read.
class CFixedFileTypes final : public IFileTypeSource {
public:
    explicit CFixedFileTypes(std::vector<SFileType> types) : m_types(std::move(types)) {}

    std::vector<std::string> ListExtensions() const override {
        std::vector<std::string> extensions;
        for (const SFileType& type : m_types) {
            extensions.push_back(type.extension);
        }
        return extensions;
    }
    SFileTypeFacts Describe(const std::string& extension) const override {
        ++described;
        {
            std::unique_lock lock(m_lock);
            m_waiting.wait(lock, [this] { return !m_held; });
        }
        for (const SFileType& type : m_types) {
            if (type.extension == extension) {
                return {type.name,
                        vanto::win32::CSystemImageList::get().indexOf(
                            vanto::String(type.iconName.c_str())),
                        type.perceivedType};
            }
        }
        return {};
    }
    void Hold(bool held) {
        {
            const std::lock_guard lock(m_lock);
            m_held = held;
        }
        m_waiting.notify_all();
    }

    // How often a type was described: each read of the list describes every type once.
    mutable std::atomic<int> described{0};

private:
    std::vector<SFileType> m_types;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_waiting;
    bool m_held = false;
};

// Four types, two of them images: rows 0-3 the types, then Image Files, Text Files and
// Compressed Files.
inline std::shared_ptr<CFixedFileTypes> fourFileTypes() {
    return std::make_shared<CFixedFileTypes>(std::vector<SFileType>{
        {".png", "PNG image", "image", "image-png"},
        {".txt", "plain text document", "text", "text-plain"},
        {".jpg", "JPEG image", "image", "image-jpeg"},
        {".zip", "Zip archive", "compressed", "application-zip"},
    });
}

// The suite's control skin (the default skin's base skin) over every dialog that asks the
// application to skin its controls.
class CSkinnedDialogs final : public IDialogSkinHost {
public:
    CSkinnedDialogs()
        : m_traverser(std::make_shared<common::skin::CBaseSkinMessageOverride>(),
                      vanto::newObject<common::skin::CBaseSkinProviderFallback>(
                          std::vector<vanto::P<vanto::IURI>>{vanto::uriOfNativePath(
                              vanto::String::fromUTF8Bytes(std::string(TW_RESOURCE_DIR) +
                                                           "/skins/default/default/baseskin/"))})) {
        setDialogSkinHost(this);
    }
    ~CSkinnedDialogs() override { setDialogSkinHost(nullptr); }
    CSkinnedDialogs(const CSkinnedDialogs&) = delete;
    CSkinnedDialogs& operator=(const CSkinnedDialogs&) = delete;

    void ExcludeWindowFromSkin(wxWindow*) override {}
    void SkinControls(wxWindow* window) override { m_traverser.skinWindow(window); }

private:
    common::skin::CBaseSkinTraverser m_traverser;
};

// The program's default skin, and an application whose message box answers `answer` and
// keeps what it was asked.
struct SDialogHost {
    struct CAnsweringApp final : support_test::FakeApp {
        int ShowMessageNoCaption(const std::u16string& text, unsigned style) override {
            FakeApp::ShowMessageNoCaption(text, style);
            return answer;
        }
        int answer = 6;
    };

    // The texts of the messages shown so far, in UTF-8.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& message : app.messages) {
            texts.push_back(vanto::String(message.text.c_str()).toStdString());
        }
        return texts;
    }

    controlstest::CShippedSkin skin;
    CAnsweringApp app;
    CSkinnedDialogs skinned;
};

}  // namespace exclusionstest
