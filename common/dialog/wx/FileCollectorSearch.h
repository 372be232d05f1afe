#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"

namespace common::dialog::wx {

// One expansion of chosen folders into the files below them: a stack of pending folders walked
// depth first (the subfolders of a folder in reverse order of listing, each before the folders
// pending before it), keeping the files whose lower-cased extension (from the last "." of the
// name, the "." included; empty without a ".") is in the list, or every file when the list is
// empty. Folders go through the file-system manager; a "shellid" folder is first turned into its
// "file" URI, and skipped when it has none.
//
// The worker runs walk; the GUI thread reads progress and results. The pending stack, the found
// files and the current-folder text change only under the lock. Cancellation and completion
// cross threads through the two signals. A framework error of the walk is kept (as a plain
// copy) and ends the walk; any other exception is kept as a CError.
class CFileCollectorSearch : public vanto::CObject {
public:
    // Extensions in the form of a dot and lower-case letters (".mp3").
    explicit CFileCollectorSearch(std::vector<vanto::String> extensions = {});

    void setExtensions(std::vector<vanto::String> extensions);
    // Takes the folders as the pending stack; the last one is searched first.
    void setFolders(const vanto::IArray& folders);

    // Walks until the stack is empty, the cancel signal is set or stopRequested answers true
    // (asked before each folder); then sets the done signal. Never raises.
    void walk(const std::function<bool()>& stopRequested = {});

    const vanto::P<vanto::ISignal>& getCancelSignal() const { return m_cancelSignal; }
    const vanto::P<vanto::ISignal>& getDoneSignal() const { return m_doneSignal; }
    // The error that ended the walk; null when there was none.
    vanto::P<vanto::CException> getError() const;
    // The path of the folder being searched.
    vanto::String getCurrentFolder() const;
    std::int32_t getFoundCount() const;
    // The files found so far, in the order found, appended to the array.
    void appendFound(vanto::IArray& out) const;

private:
    // The next pending folder, made the current one; null when none is left.
    vanto::P<vanto::IURI> popFolder();
    void searchFolder(vanto::IURI& folder);
    bool accepts(const vanto::String& name) const;

    vanto::P<vanto::IMutex> m_lock;
    vanto::P<vanto::CArray> m_pending;
    vanto::P<vanto::CArray> m_found;
    std::vector<std::string> m_extensions;
    vanto::P<vanto::ISignal> m_cancelSignal;
    vanto::P<vanto::ISignal> m_doneSignal;
    vanto::P<vanto::CException> m_error;
    vanto::String m_currentFolder;
};

}  // namespace common::dialog::wx
