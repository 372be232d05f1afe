#pragma once

#include <wx/arrstr.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "common/dialog/wx/FileCollectorDialogBase.h"
#include "common/dialog/wx/FileCollectorSearch.h"
#include "vanto/core/Array.h"
#include "vanto/core/Ptr.h"

namespace common::dialog::wx {

// Expands chosen files and folders into media files: the folders are searched recursively on a
// worker thread for files with one of the given extensions while a small modeless dialog shows
// the folder being searched and the number of files found, and offers Cancel. The result is
// the files found, in the order found, followed by the chosen files as chosen; a cancelled
// search gives nothing. A list without folders is returned as it is, without dialog or thread.
//
// A plain object owned by the caller; the dialog is owned by wx and destroyed with the
// collector. GUI thread only. collect raises the framework error that ended a search.
class CFileCollector {
public:
    // The search's progress window: current folder and count, refreshed every 100 ms, and
    // Cancel (the close box cancels too). Owned by wx (ended by Destroy). GUI thread only.
    class CFileCollectorDialog : public CFileCollectorDialogBase {
    public:
        static constexpr int kTimerId = 11320;
        static constexpr int kRefreshMs = 100;

        explicit CFileCollectorDialog(wxWindow* parent);
        ~CFileCollectorDialog() override;

        // A fresh search over the folders, its progress shown from now on.
        vanto::P<CFileCollectorSearch> start(const vanto::IArray& folders,
                                             const wxArrayString& extensions);
        // Ends the progress display and hides the dialog.
        void stop();
        // The search under way or last run; null before the first.
        const vanto::P<CFileCollectorSearch>& getSearch() const { return m_search; }

    protected:
        void onCancel(wxCommandEvent& event) override;

    private:
        void onTimer(wxTimerEvent& event);
        void onClose(wxCloseEvent& event);
        void showProgress();

        wxTimer m_timer;
        vanto::P<CFileCollectorSearch> m_search;
    };

    // Runs one search, then ends; it shares the search with the dialog so that neither outlives
    // what it uses. Joinable: the collector waits for its end before it returns.
    class CFileCollectorDialogThread : public wxThread {
    public:
        explicit CFileCollectorDialogThread(vanto::P<CFileCollectorSearch> search);

    protected:
        ExitCode Entry() override;

    private:
        vanto::P<CFileCollectorSearch> m_search;
    };

    // The flag is kept for the callers that pass it; collecting does not depend on it.
    CFileCollector(wxWindow* parent, bool flag);
    ~CFileCollector();
    CFileCollector(const CFileCollector&) = delete;
    CFileCollector& operator=(const CFileCollector&) = delete;

    // chosen holds IURI objects (a folder URI ends with "/"); extensions are of the form ".mp3"
    // (an empty list accepts every file). out is emptied first.
    void collect(const vanto::IArray& chosen, const wxArrayString& extensions, vanto::IArray& out);

    CFileCollectorDialog* getDialog() const { return m_dialog; }

private:
    // Lets the GUI run until the search is done: the wait blocks in the event loop between
    // events, so it costs nothing while the worker searches.
    void waitForSearch(CFileCollectorSearch& search);

    CFileCollectorDialog* m_dialog;
    vanto::P<vanto::CArray> m_files;
    vanto::P<vanto::CArray> m_folders;
    wxArrayString m_extensions;
};

}  // namespace common::dialog::wx
