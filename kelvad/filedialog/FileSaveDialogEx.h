#pragma once

#include <string>

#include "common/dialog/wx/FileFoldersCtrlSaveDialog.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileDialogSettings.h"
#include "vanto/core/Object.h"

namespace kelvat {

// The suite's save dialog for one request: it opens where the dialogs of its module key were
// last, in the folder of the caller's path (the folder also marked in the tree when the whole
// path exists), and remembers position, size and folder after every run. Its filters come
// from a filter text with the default extension's filter first.
//
// Made by createFileSaveDialog and held by references; the last release destroys the window.
// GUI thread only. Errors while it finds its first folder are ignored; the run passes the
// dialog's own errors on.
class CFileSaveDialogEx : public common::dialog::wx::CFileFoldersCtrlSaveDialog,
                          public vanto::CObject,
                          public IFileDialogEx {
public:
    CFileSaveDialogEx(wxWindow* parent, const std::u16string& title,
                      const std::u16string& initialPath, const std::u16string& moduleKey,
                      const vanto::P<vanto::gui::IBaseSkinProvider>& skin);
    ~CFileSaveDialogEx() override;

    // The modal run with the remembered placement and first folder; kDialogOk or
    // kDialogCancel.
    int showModal() override;
    // Replaces the filters by those of the filter text.
    void SetFilter(const std::u16string& defaultExtension, const std::u16string& filterText);

    // IFileDialogEx
    void AddFilter(const std::vector<vanto::String>& extensions,
                   const vanto::String& name) override;

    const SFileDialogSettings& GetSettings() const { return m_settings; }

    // vanto::CReferencable: the window is destroyed the toolkit's way.
    void destroy() noexcept override;

private:
    void ShowInitialFolder();

    SFileDialogSettings m_settings;
};

}  // namespace kelvat
