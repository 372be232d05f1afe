#pragma once

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/tests/FileListTestSupport.h"
#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "vanto/core/Icon.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/FileSystem.h"
#include "wxutil/WxText.h"

namespace common::components::wx::testing {

// A file list whose message boxes are answered by the test and written down.
class CTestFileList : public CFilesFoldersListCtrl {
public:
    using CFilesFoldersListCtrl::CFilesFoldersListCtrl;

    struct SBox {
        std::string caption;
        std::string message;
    };
    std::vector<SBox> boxes;
    int answer = wxID_YES;

protected:
    int showMessageBox(const wxString& message, const wxString& caption, long style) override {
        boxes.push_back({caption.utf8_string(), message.utf8_string()});
        return (style & wxYES_NO) != 0 ? answer : wxID_OK;
    }
};

// Writes down what the list tells its listeners, one line each.
class CRecordingListListener : public IFilesFoldersListCtrlListener {
public:
    std::vector<std::string> events;
    bool allowMenu = true;

    void onFolderOpened(vanto::P<vanto::IURI> folder) override { add("opened", *folder); }
    void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) override {
        add("selected " + std::to_string(state), *item);
    }
    void onFolderCreated(vanto::P<vanto::IURI> folder) override { add("created", *folder); }
    void onItemRenamed(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) override {
        events.push_back("renamed " + oldUri->toString().toStdString() + " -> " +
                         newUri->toString().toStdString());
    }
    void onFileActivated(vanto::P<vanto::IURI> file) override { add("activated", *file); }
    bool canShowContextMenu(std::int32_t, std::int32_t, vanto::P<vanto::IArray>) override {
        return allowMenu;
    }

private:
    void add(const std::string& what, const vanto::IURI& uri) {
        events.push_back(what + " " + uri.toString().toStdString());
    }
};

// A skinned frame holding one file list over the local file system.
class CFileListFrame {
public:
    explicit CFileListFrame(const wxSize& size = wxSize(760, 440)) {
        const std::filesystem::path skinFolder =
            std::filesystem::path(TW_RESOURCE_DIR) / "skins/default/default/baseskin";
        m_skin = vanto::newObject<common::skin::CBaseSkinProviderFallback>(
            std::vector<vanto::P<vanto::IURI>>{
                vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(skinFolder.string()))});
        frame = new wxFrame(nullptr, wxID_ANY, "Files");
        auto* panel = new wxPanel(frame);
        list = new CTestFileList(panel, wxID_ANY, m_skin);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 8));
        panel->SetSizer(sizer);
        frame->SetClientSize(size);
        list->addListener(&listener);
        fileSystem = vanto::newObject<vanto::win32::CFileSystem>();
        list->setFileSystem(fileSystem, nullptr);
        frame->Show();
        vanto::gui::win32::testing::waitFor([this] { return frame->IsShownOnScreen(); });
    }
    ~CFileListFrame() {
        if (m_traverser) {
            common::skin::unskinWindow(frame);
        }
        frame->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
    }

    void skin() {
        m_override = std::make_shared<common::skin::CBaseSkinMessageOverride>();
        m_traverser = std::make_shared<common::skin::CBaseSkinTraverser>(m_override, m_skin);
        m_traverser->skinWindow(frame);
        frame->Layout();
    }

    // Shows the folder and waits until its listing is in (at most a minute).
    bool show(const std::filesystem::path& folder) {
        list->onFolderSelected(fileUri(folder, true));
        return settle();
    }
    bool settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            vanto::gui::win32::testing::yieldToEvents();
            if (!list->isFetching()) {
                vanto::gui::win32::testing::yieldToEvents();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string cell(long row, int column) const {
        return list->GetItemText(row, column).utf8_string();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (long row = 0; row < list->GetItemCount(); ++row) {
            result.push_back(cell(row, 0));
        }
        return result;
    }
    long rowOf(const std::string& name) const {
        for (long row = 0; row < list->GetItemCount(); ++row) {
            if (cell(row, 0) == name) {
                return row;
            }
        }
        return -1;
    }

    wxFrame* frame = nullptr;
    CTestFileList* list = nullptr;
    CRecordingListListener listener;
    vanto::P<vanto::IFileSystem> fileSystem;

private:
    vanto::P<vanto::gui::IBaseSkinProvider> m_skin;
    std::shared_ptr<common::skin::CBaseSkinMessageOverride> m_override;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_traverser;
};

}  // namespace common::components::wx::testing
