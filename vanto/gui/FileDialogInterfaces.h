#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

// File dialog modes: save; any other value opens.
inline constexpr std::int32_t kFileDialogSave = 1;
inline constexpr std::int32_t kFileDialogOpen = 0;

// File dialog option bits.
inline constexpr std::int32_t kFileDialogNoOverwritePrompt = 1 << 0;
inline constexpr std::int32_t kFileDialogMultipleChoice = 1 << 1;

// One entry of a file dialog's type list: a description and its name patterns ("*.png").
class IFileDialogFilter : public virtual IBase {
public:
    virtual String getDescription() const = 0;
    // An enumeration of the patterns as texts (IString objects).
    virtual P<IEnum> getPatterns() const = 0;
};

// The modal dialog that asks for files to open or a file to save. Files and folders are URIs.
// A show that the user cancels changes nothing. GUI thread only.
class IFileDialog : public virtual IBase {
public:
    virtual void setFrailOwner(IWindow* owner) = 0;
    virtual void setOwner(IWindow* owner) = 0;
    virtual P<IWindow> getOwner() const = 0;
    virtual void setMode(std::int32_t mode) = 0;
    virtual std::int32_t getMode() const = 0;
    virtual void setOptions(std::int32_t options) = 0;
    virtual std::int32_t getOptions() const = 0;
    virtual void addFilter(IFileDialogFilter* filter) = 0;
    virtual void insertFilter(std::int32_t index, IFileDialogFilter* filter) = 0;
    virtual bool removeFilter(IFileDialogFilter* filter) = 0;
    virtual void removeFilterAt(std::int32_t index) = 0;
    virtual void removeAllFilters() = 0;
    virtual std::int32_t getFilterCount() const = 0;
    virtual P<IFileDialogFilter> getFilter(std::int32_t index) const = 0;
    virtual P<IEnum> getFilters() const = 0;
    // Zero-based; the filter selected when the dialog opens, and when it closed.
    virtual void setFilterIndex(std::int32_t index) = 0;
    virtual std::int32_t getFilterIndex() const = 0;
    // Appended to a saved name without a dot; brings its own dot (".txt").
    virtual void setDefaultExtension(const String& extension) = 0;
    virtual String getDefaultExtension() const = 0;
    virtual void setFolder(IURI* folder) = 0;
    virtual P<IURI> getFolder() const = 0;
    virtual void setFile(IURI* file) = 0;
    virtual P<IURI> getFile() const = 0;
    // The files of the last successful show.
    virtual P<IArray> getFiles() const = 0;
    // True when the user chose at least one file.
    virtual bool show() = 0;
};

// The modal dialog that asks for a folder. GUI thread only.
class IFolderDialog : public virtual IBase {
public:
    virtual void setFrailOwner(IWindow* owner) = 0;
    virtual void setOwner(IWindow* owner) = 0;
    virtual P<IWindow> getOwner() const = 0;
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() const = 0;
    // Keeps a copy of the URI.
    virtual void setFolder(IURI* folder) = 0;
    virtual P<IURI> getFolder() const = 0;
    // True when the user chose a folder; a cancel keeps the folder as it was.
    virtual bool show() = 0;
};

// Registered as "vanto.gui.FileDialogFactory".
class IFileDialogFactory : public virtual IBase {
public:
    virtual P<IFileDialog> createFileDialog(std::int32_t mode, std::int32_t options, IURI* file,
                                            const String& defaultExtension, IURI* folder) = 0;
};

// Registered as "vanto.gui.FolderDialogFactory".
class IFolderDialogFactory : public virtual IBase {
public:
    virtual P<IFolderDialog> createFolderDialog(const String& title) = 0;
};

}  // namespace vanto::gui
