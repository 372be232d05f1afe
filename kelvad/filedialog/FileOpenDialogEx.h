#pragma once

#include <cstdint>
#include <string>

#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileDialogSettings.h"
#include "vanto/core/Object.h"

class wxWindow;

namespace kelvat {

// The suite's tree-and-list open dialog for one request: it opens where the dialogs of its
// module key were last (kept on a display, else 800 x 600 in the middle of the primary work
// area), in the caller's folder or the last one (the desktop when that folder is gone), and
// remembers position, size and folder after every run, also a cancelled one. The chosen items
// come back as local files: smart items as the files behind them, items of other locations
// (portable devices) as copies in the copy folder, made behind the dialog's progress window.
// Items added while the dialog stays open reach the add listener the same way.
//
// Made by createFileOpenDialog and held by references; it owns its dialog window and destroys
// it with itself. GUI thread only. ShowModal and the listener write framework errors to the
// run report; ShowModal then answers kDialogFailed.
class CFileOpenDialogEx : public vanto::CObject,
                          public common::dialog::wx::IFileFoldersCtrlDialogListener,
                          public IFileOpenDialogEx {
public:
    // Option bits the requests pass to the tree-and-list dialog, and its list style of one
    // item.
    static constexpr int kStyleBase = 0x80;
    static constexpr int kStyleNoFolders = 0x04;
    static constexpr int kStyleSeveralItems = 0x08;
    static constexpr int kStyleNarrowScreen = 0x20;
    static constexpr long kListSingleSelection = 0x2000;
    // Screens narrower than this get the narrow-screen style.
    static constexpr int kNarrowScreenWidth = 1024;

    // The dialog window is made with the parent, style, skin and list style; the record gets
    // the module key's section and the caller's first folder. addListener is kept only when
    // several items may be chosen.
    CFileOpenDialogEx(wxWindow* parent, int style,
                      const vanto::P<vanto::gui::IBaseSkinProvider>& skin, long listStyle,
                      const std::u16string& moduleKey, const std::u16string& initialPath,
                      const std::u16string& copyFolder,
                      const vanto::P<IFileDialogExListener>& addListener);
    ~CFileOpenDialogEx() override;

    CFileOpenDialogEx(const CFileOpenDialogEx&) = delete;
    CFileOpenDialogEx& operator=(const CFileOpenDialogEx&) = delete;

    // IFileDialogEx
    void AddFilter(const std::vector<vanto::String>& extensions,
                   const vanto::String& name) override;
    // IFileOpenDialogEx
    void SetOkButtonText(const vanto::String& text) override;
    void SetCancelButtonText(const vanto::String& text) override;
    int ShowModal() override;
    bool Show(bool show) override;
    bool Enable(bool enable) override;
    void SetFocus() override;
    void AddFileSystem(const vanto::String& name, const vanto::P<vanto::IFileSystem>& fileSystem,
                       const vanto::P<vanto::IIconFactory>& iconFactory, bool root,
                       std::int32_t category) override;
    void AddFavorites(const vanto::String& name,
                      const vanto::P<vanto::IValueStore>& store) override;
    vanto::P<vanto::IArray> GetSelection() override;
    std::int32_t AddCategory(const vanto::String& name) override;

    // IFileFoldersCtrlDialogListener: items accepted while the dialog may stay open.
    void onAccept(vanto::P<vanto::IArray> uris, bool* close, bool* resetChecks) override;

    common::dialog::wx::CFileFoldersCtrlDialog& GetDialog() const { return *m_dialog; }
    const SFileDialogSettings& GetSettings() const { return m_settings; }
    const std::u16string& GetCopyFolder() const { return m_copyFolder; }
    // The smart file system was given the window as its owner; the window tells it when it
    // goes.
    void SetSmartOwnerGiven() { m_smartOwnerGiven = true; }

private:
    void PlaceDialog();
    void ShowInitialFolder();
    vanto::P<vanto::IArray> LocalCopies(const vanto::IArray& uris);

    SFileDialogSettings m_settings;
    vanto::P<IFileDialogExListener> m_addListener;
    common::dialog::wx::CFileFoldersCtrlDialog* m_dialog;
    std::u16string m_copyFolder;
    std::u16string m_desktopFolder;
    bool m_smartOwnerGiven = false;
};

}  // namespace kelvat
