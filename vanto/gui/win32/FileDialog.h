#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/gui/FileDialogInterfaces.h"
#include "vanto/gui/win32/DialogOwner.h"

namespace vanto::gui::win32 {

// The wx wildcard of a filter list: each filter's description and its patterns joined with
// ";", all separated by "|" ("Images|*.png;*.jpg|All|*.*"); empty without filters.
String fileDialogWildcardOf(const IArray& filters);

// The wx style of a file dialog: save or open (with several files when the options allow),
// and the question before overwriting unless the options turn it off.
long fileDialogStyleOf(std::int32_t mode, std::int32_t options);

// The path of a chosen file as the dialog reports it: in save mode a file name without a dot
// gets the default extension (which brings its own dot); open mode leaves names alone.
std::string chosenFilePath(std::int32_t mode, const std::string& path,
                           const std::string& defaultExtension);

// The file dialog on wx's file dialog. Every chosen file comes back, however many and however
// long their paths, and a proposed file of any length is handed to the dialog. A plain object,
// not a window; show is modal, GUI thread only. A show that is cancelled or cannot run
// changes nothing but answers false. Raises nothing of its own.
class CFileDialog : public CObject, public virtual IFileDialog {
public:
    // Null URIs leave the file or the folder empty.
    CFileDialog(std::int32_t mode, std::int32_t options, IURI* file, const String& defaultExtension,
                IURI* folder);

    void setFrailOwner(IWindow* owner) override { m_owner.setFrail(owner); }
    void setOwner(IWindow* owner) override { m_owner.setHeld(owner); }
    P<IWindow> getOwner() const override { return m_owner.get(); }
    void setMode(std::int32_t mode) override { m_mode = mode; }
    std::int32_t getMode() const override { return m_mode; }
    void setOptions(std::int32_t options) override { m_options = options; }
    std::int32_t getOptions() const override { return m_options; }
    void addFilter(IFileDialogFilter* filter) override;
    void insertFilter(std::int32_t index, IFileDialogFilter* filter) override;
    bool removeFilter(IFileDialogFilter* filter) override;
    void removeFilterAt(std::int32_t index) override;
    void removeAllFilters() override;
    std::int32_t getFilterCount() const override;
    P<IFileDialogFilter> getFilter(std::int32_t index) const override;
    P<IEnum> getFilters() const override;
    void setFilterIndex(std::int32_t index) override { m_filterIndex = index; }
    std::int32_t getFilterIndex() const override { return m_filterIndex; }
    void setDefaultExtension(const String& extension) override { m_defaultExtension = extension; }
    String getDefaultExtension() const override { return m_defaultExtension; }
    void setFolder(IURI* folder) override;
    P<IURI> getFolder() const override;
    void setFile(IURI* file) override;
    P<IURI> getFile() const override;
    P<IArray> getFiles() const override { return m_files; }
    bool show() override;

private:
    // The growth step of the filter and file arrays.
    static constexpr std::int32_t kArrayStep = 10;

    CDialogOwner m_owner;
    std::int32_t m_mode;
    std::int32_t m_options;
    std::int32_t m_filterIndex = 0;
    P<IArray> m_filters;
    String m_defaultExtension;
    P<IURI> m_folder;
    P<IURI> m_file;
    P<IArray> m_files;
};

}  // namespace vanto::gui::win32
