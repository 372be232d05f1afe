#pragma once
// The cover-art search: the user looks for an album's front cover on the music database, sees
// the releases found, previews the cover of one with its resolution and file size, and takes
// it into the cover-art cache.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "kelvad/rip/pages/wxCoverArtSearchDialogBase.h"
#include "portal/Discogs.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Thread.h"

class CKelvadApp;
class CPleaseWait;
class CTWTitleWindow;
namespace common::components::wx {
class CScaledPictureControl;
}

// Search runs the portal "discogs" on the GUI thread behind the wait window; each selection
// starts, 150 ms after the last change, one preview download on a worker thread, whose result
// comes back as a CDownloadCompletedEvent; OK takes the selected release's cover (usually the
// file the preview cached). ShowModal answers 4 when OK obtained a cover file, 16 after Cancel
// or OK without a selection; the window's close box ends it the wx way (callers treat every
// answer but 4 as cancelled). The dialog never goes before its worker: ending, closing and
// destroying it wait for a running download first. GUI thread only.
class CCoverArtSearchDialog : public CwxCoverArtSearchDialogBase {
public:
    static constexpr int kConfirmed = 4;
    static constexpr int kCancelled = 16;
    static constexpr int kPreviewTimerId = 7023;
    static constexpr int kPreviewDelayMs = 150;

    // The worker of one preview download.
    class CDownloadThread : public vanto::CObject {
    public:
        CDownloadThread(wxEvtHandler* target, int row, const vanto::IURI& imageUrl);
        // Fetches the cover through a manager of its own and queues the completion on the
        // target; the image URL member then holds the file (or is empty).
        void run();

    private:
        vanto::P<vanto::IURI> m_imageUrl;
        wxEvtHandler* m_target;
        int m_row;
    };

    // The result of a preview download: the cover file (empty on failure) and its list row.
    class CDownloadCompletedEvent : public wxCommandEvent {
    public:
        CDownloadCompletedEvent(int row, vanto::P<vanto::IURI> file);
        wxEvent* Clone() const override { return new CDownloadCompletedEvent(*this); }
        vanto::P<vanto::IURI> getFile() const { return m_file; }
        int getRow() const { return m_row; }

    private:
        vanto::P<vanto::IURI> m_file;
        int m_row;
    };

    CCoverArtSearchDialog(CKelvadApp& app, wxWindow* parent, const wxString& searchText);
    ~CCoverArtSearchDialog() override;

    // The cover file that OK obtained; empty unless OK succeeded.
    vanto::P<vanto::IURI> getSelectedCover() const { return m_selectedCover; }

    // The search text as the field shows it: "CD1" ... "CD10", "()" and "[]" removed, "&" made
    // a space.
    static wxString cleanSearchText(const wxString& text);

    // Waits for a running preview download; its completion is still queued.
    void waitForDownload();
    // Waits for a running preview download, then ends the modal run.
    void EndModal(int code) override;

    wxTextCtrl& getSearchField() const { return *m_searchField; }
    wxButton& getSearchButton() const { return *m_searchButton; }
    wxListCtrl& getResultList() const { return *m_resultList; }
    wxStaticText& getResolutionValue() const { return *m_resolutionValue; }
    wxStaticText& getSizeValue() const { return *m_sizeValue; }
    wxButton& getHelpButton() const { return *m_helpButton; }
    wxButton& getOkButton() const { return *m_okButton; }
    wxButton& getCancelButton() const { return *m_cancelButton; }
    common::components::wx::CScaledPictureControl& getPicture() const { return *m_picture; }
    const wxBitmap* getLoadingBitmap() const { return m_loadingBitmap.get(); }
    const wxBitmap* getNoCoverBitmap() const { return m_noCoverBitmap.get(); }
    wxTimer& getPreviewTimer() { return m_previewTimer; }

protected:
    void onSearchClick(wxCommandEvent& event) override;
    void onResultSelected(wxListEvent& event) override;
    void onHelpClick(wxCommandEvent& event) override;
    void onOkClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;

private:
    void onPreviewTimer(wxTimerEvent& event);
    void onDownloadCompleted(CDownloadCompletedEvent& event);
    void onClose(wxCloseEvent& event);
    void startDownload(const vanto::IURI& imageUrl);
    long selectedRow() const;
    vanto::P<portal::discogs::ISearchResultItem> itemOfRow(long row) const;
    void clearPreview();
    void showDownloadedCover(const vanto::IURI& file);

    CKelvadApp& m_app;
    CTWTitleWindow* m_titleWindow = nullptr;
    vanto::P<vanto::IURI> m_selectedCover;
    std::unique_ptr<wxBitmap> m_loadingBitmap;
    std::unique_ptr<wxBitmap> m_noCoverBitmap;
    vanto::P<vanto::IThread> m_downloadThread;
    CPleaseWait* m_searchWait = nullptr;
    wxTimer m_previewTimer;
    common::components::wx::CScaledPictureControl* m_picture = nullptr;
    // The result item of each row (the row's data is its index here).
    std::vector<vanto::P<portal::discogs::ISearchResultItem>> m_items;
};

// The event type of CDownloadCompletedEvent.
wxDECLARE_EVENT(EVT_COVER_DOWNLOAD_COMPLETED, CCoverArtSearchDialog::CDownloadCompletedEvent);
