#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "vanto/core/Object.h"

class wxWindow;

namespace kelvat {

class CAddDialog;

// The classic open dialog for users who set the dialog version 1: the add dialog over the
// suite's file list, which returns files and folders together when foldersSelectable is set.
// It takes the filter text whole; locations, favourites, categories and button labels are the
// tree-and-list dialog's and do nothing here. With an add listener it runs the Add-and-Finish
// loop: every Add hands the items to the listener, and the dialog closes when the listener
// answers close.
//
// Made by createFileOpenDialog and held by references; owns the dialog. GUI thread only.
class CFileOpenDialogOld : public vanto::CObject, public IFileOpenDialogEx {
public:
    CFileOpenDialogOld(wxWindow* owner, const std::u16string& title,
                       const std::u16string& defaultExtension, const std::u16string& filterText,
                       const std::u16string& initialPath, bool foldersSelectable, bool severalItems,
                       const vanto::P<IFileDialogExListener>& addListener = {},
                       const std::u16string& settingsKey = {});
    ~CFileOpenDialogOld() override;

    CFileOpenDialogOld(const CFileOpenDialogOld&) = delete;
    CFileOpenDialogOld& operator=(const CFileOpenDialogOld&) = delete;

    // The chooser's wildcard of a filter text: its pairs of description and patterns, empty
    // fields and a last description without patterns left out.
    static std::u16string WildcardOf(const std::u16string& filterText);

    void AddFilter(const std::vector<vanto::String>&, const vanto::String&) override {}
    void SetOkButtonText(const vanto::String&) override {}
    void SetCancelButtonText(const vanto::String&) override {}
    // kDialogOk with the chosen paths kept, else kDialogCancel with none.
    int ShowModal() override;
    // While the dialog runs: shows or hides it (the page hides it while it adds); else runs it
    // and answers whether it ended with OK.
    bool Show(bool show) override;
    // While the dialog runs: enables it or gives it the focus; else nothing.
    bool Enable(bool enable) override;
    void SetFocus() override;
    void AddFileSystem(const vanto::String&, const vanto::P<vanto::IFileSystem>&,
                       const vanto::P<vanto::IIconFactory>&, bool, std::int32_t) override {}
    void AddFavorites(const vanto::String&, const vanto::P<vanto::IValueStore>&) override {}
    // The chosen paths as "file" URIs, in order.
    vanto::P<vanto::IArray> GetSelection() override;
    std::int32_t AddCategory(const vanto::String&) override { return 0; }

    CAddDialog& GetAddDialog() const { return *m_dialog; }
    const std::u16string& GetDefaultExtension() const { return m_defaultExtension; }
    bool AreFoldersSelectable() const { return m_foldersSelectable; }

private:
    class CItemsBridge;

    std::unique_ptr<CItemsBridge> m_bridge;
    std::unique_ptr<CAddDialog> m_dialog;
    std::u16string m_defaultExtension;
    std::vector<std::u16string> m_paths;
    bool m_severalItems;
    bool m_foldersSelectable;
};

}  // namespace kelvat
