/*
 * Connects a result list, a one-shot timer and a download worker to show covers while the user
 * browses. A search fills m_items and the list together, and each row's data is its index in
 * m_items. Selecting a row restarts the timer; when it fires, a worker fetches the image and
 * queues an event back to the dialog, which carries the row number so that a late result can be
 * told from the current one. OK fetches the cover again on the GUI thread and keeps it for the
 * caller. The joins in waitForDownload keep at most one worker alive and end it before the dialog
 * goes.
 */
#include "kelvad/rip/pages/CoverArtSearchDialog.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <filesystem>
#include <system_error>

#include "common/components/wx/ScaledPictureControl.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/rip/CoverArtManager.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "kelvad/support/SessionReport.h"
#include "portal/PortalManager.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

wxDEFINE_EVENT(EVT_COVER_DOWNLOAD_COMPLETED, CCoverArtSearchDialog::CDownloadCompletedEvent);

namespace {

vanto::String vantoText(const wxString& text) {
    const std::u16string units = wxutil::toU16String(text);
    return vanto::String(units.c_str(), static_cast<std::int32_t>(units.size()));
}

std::string localPath(const vanto::IURI& file) {
    return vanto::nativePathOfURI(file, false).toStdString();
}

}  // namespace

// ---- the worker and its event ----

CCoverArtSearchDialog::CDownloadThread::CDownloadThread(wxEvtHandler* target, int row,
                                                        const vanto::IURI& imageUrl)
    : m_imageUrl(vanto::newObject<vanto::CURI>(imageUrl)), m_target(target), m_row(row) {}

// The URL is copied first because the member is then overwritten with the result. QueueEvent may
// be called from another thread and takes ownership of the event; the controls themselves are
// touched later, in the GUI thread's handler.
void CCoverArtSearchDialog::CDownloadThread::run() {
    const vanto::CURI address(*m_imageUrl);
    m_imageUrl = newCoverArtManager()->getCoverArt(address);
    m_target->QueueEvent(new CDownloadCompletedEvent(m_row, m_imageUrl));
}

CCoverArtSearchDialog::CDownloadCompletedEvent::CDownloadCompletedEvent(int row,
                                                                        vanto::P<vanto::IURI> file)
    : wxCommandEvent(EVT_COVER_DOWNLOAD_COMPLETED, 0), m_file(std::move(file)), m_row(row) {}

// ---- the dialog ----

CCoverArtSearchDialog::CCoverArtSearchDialog(CKelvadApp& app, wxWindow* parent,
                                             const wxString& searchText)
    : CwxCoverArtSearchDialogBase(parent, wxID_ANY,
                                  wxString(wxutil::translateEnglishText("Cover Search")),
                                  wxDefaultPosition, wxSize(741, 460)),
      m_app(app),
      m_previewTimer(this, kPreviewTimerId) {
    m_titleWindow = new CTWTitleWindow(m_titlePanel, wxID_ANY);
    m_titleWindow->setTitle(wxutil::lookupWxText(u"CCoverArtSearchDialog.Title.Title",
                                                 u"Search for Audio CD cover art"));
    m_titleWindow->setSubtitle(
        wxutil::lookupWxText(u"CCoverArtSearchDialog.Title.Description",
                             u"Please enter the name of the album or artist."));
    m_titlePanel->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());

    m_picture = new common::components::wx::CScaledPictureControl(m_picturePanel, wxID_ANY);
    m_picturePanel->GetSizer()->Add(m_picture, wxSizerFlags(1).Expand());
    m_picturePanel->Layout();

    m_searchField->SetValue(cleanSearchText(searchText));
    m_searchField->SetFocus();
    m_resultList->InsertColumn(
        0, wxutil::lookupWxText(u"CCoverArtSearchDialog.ListCtrl.Columns.Title", u"Title"),
        wxLIST_FORMAT_LEFT, wxutil::dpiScale(325));

    // Either picture may be null when the skin yields none, so the handlers test them before use.
    m_loadingBitmap.reset(loadSkinWxBitmap(u"loading_cover_art"));
    m_noCoverBitmap.reset(loadSkinWxBitmap(u"no_cover_art"));

    // These bindings must exist before a selection can start the timer or a worker can queue its
    // result.
    Bind(EVT_COVER_DOWNLOAD_COMPLETED, &CCoverArtSearchDialog::onDownloadCompleted, this);
    Bind(wxEVT_TIMER, &CCoverArtSearchDialog::onPreviewTimer, this, kPreviewTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CCoverArtSearchDialog::onClose, this);

    // The fitted size is enlarged by the display scale: at 150 percent a width of 400 becomes 600.
    // Values of zero or less are passed on unscaled.
    Fit();
    const wxSize fitted = GetSize();
    SetSize(
        wxSize(fitted.GetWidth() > 0 ? wxutil::dpiScale(fitted.GetWidth()) : fitted.GetWidth(),
               fitted.GetHeight() > 0 ? wxutil::dpiScale(fitted.GetHeight()) : fitted.GetHeight()));
    CentreOnParent(wxBOTH);
    m_app.SkinWxWindow(this);
}

CCoverArtSearchDialog::~CCoverArtSearchDialog() {
    // The worker holds the dialog as its event target: it ends before the dialog goes.
    waitForDownload();
    m_previewTimer.Stop();
    // Null after a search that ran to its end; it holds the wait window only when a search was
    // left midway.
    delete m_searchWait;
}

wxString CCoverArtSearchDialog::cleanSearchText(const wxString& text) {
    wxString cleaned = text;
    for (int n = 1; n <= 10; ++n) {
        cleaned.Replace(wxString::Format("CD%d", n), wxEmptyString);
    }
    // Brackets come after the disc marks, as removing a mark can leave an empty pair: "Hits [CD2]"
    // becomes "Hits []" and then "Hits ", with the trailing space kept.
    cleaned.Replace("()", wxEmptyString);
    cleaned.Replace("[]", wxEmptyString);
    cleaned.Replace("&", " ");
    return cleaned;
}

// Blocks the calling thread until the worker has ended. Clearing the pointer makes further calls
// do nothing, so EndModal, the close handler and the destructor can each call it.
void CCoverArtSearchDialog::waitForDownload() {
    if (m_downloadThread) {
        m_downloadThread->join(0);
        m_downloadThread = nullptr;
    }
}

void CCoverArtSearchDialog::EndModal(int code) {
    waitForDownload();
    CwxCoverArtSearchDialogBase::EndModal(code);
}

// Skip passes the event on to the default close handling; without it the close box would do
// nothing.
void CCoverArtSearchDialog::onClose(wxCloseEvent& event) {
    waitForDownload();
    event.Skip();
}

long CCoverArtSearchDialog::selectedRow() const {
    return m_resultList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Null for no selection (-1), for a row past the end and for row data outside m_items, so callers
// need a single null test.
vanto::P<portal::discogs::ISearchResultItem> CCoverArtSearchDialog::itemOfRow(long row) const {
    if (row < 0 || row >= m_resultList->GetItemCount()) {
        return {};
    }
    const auto index = static_cast<std::size_t>(m_resultList->GetItemData(row));
    return index < m_items.size() ? m_items[index] : nullptr;
}

void CCoverArtSearchDialog::clearPreview() {
    m_picture->clearBitmap();
    m_resolutionValue->SetLabel(wxEmptyString);
    m_sizeValue->SetLabel(wxEmptyString);
}

// An empty query leaves the previous results alone. Otherwise the wait window is put up before the
// search, which then holds this thread until the results are in.
void CCoverArtSearchDialog::onSearchClick(wxCommandEvent&) {
    const wxString query = m_searchField->GetValue();
    if (query.empty()) {
        return;
    }
    CSessionReport& report = m_app.GetSessionReport();
    report.AddNamedLog(u"Discogs-Search", u"query: '" + wxutil::toU16String(query) + u"'");
    m_searchWait = new CPleaseWait(wxutil::lookupWxText(u"CCoverArtSearchDialog.Search.PleaseWait",
                                                        u"Searchings for albums.\nPlease wait..."),
                                   1000, CPleaseWait::kInThread, -1, true, this);
    m_searchWait->ShowDialog();
    m_searchWait->SetVisible(true);
    m_searchWait->PumpMessages();

    // The old worker ends before its rows go. The list and m_items are emptied together, because
    // row data left over from the old search would index the new items.
    waitForDownload();
    m_resultList->DeleteAllItems();
    m_items.clear();
    clearPreview();
    try {
        const vanto::P<portal::IPortal> portal =
            portal::getPortalManager()->createPortalByName(u"discogs");
        auto* const discogs = vanto::interfaceCast<portal::discogs::IDiscogs>(portal);
        // The throw lands in the handler below, so a portal without this interface is reported
        // like a failed search and the wait window is still removed.
        if (discogs == nullptr) {
            throw vanto::CException(u"The portal 'discogs' offers no music-database search.",
                                    vanto::String(vanto::null));
        }
        const vanto::P<portal::discogs::ISearch> search = discogs->createSearch();
        search->setQuery(vantoText(query));
        const vanto::P<portal::discogs::ISearchResult> result = discogs->search(*search);
        const std::int32_t count = result ? result->getCount() : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const vanto::P<portal::discogs::ISearchResultItem> item = result->getItem(i);
            // Skipped items take no row, so the index comes from m_items and not from i: with the
            // second of three results null, rows 0 and 1 hold the first and the third.
            if (!item) {
                continue;
            }
            wxString text = wxutil::toWxString(item->getTitle());
            const wxString artist = wxutil::toWxString(item->getArtist());
            if (!artist.empty()) {
                text = artist + " - " + text;
            }
            const long row = m_resultList->InsertItem(m_resultList->GetItemCount(), text);
            // The size before push_back is the index the item is about to get, so this line must
            // stay ahead of the next one.
            m_resultList->SetItemData(row, static_cast<long>(m_items.size()));
            m_items.push_back(item);
        }
    } catch (const vanto::CException& error) {
        // Rows added before the failure stay usable, since each has its item in m_items already.
        report.AddVantoException(error);
    }
    delete m_searchWait;
    m_searchWait = nullptr;
    if (!m_items.empty()) {
        m_resultList->SetFocus();
    }
}

// Restarting the one-shot timer makes quick scrolling over five rows cost one download, that of
// the row where the user stops. The old picture and figures go at once, so they don't stand beside
// another title.
void CCoverArtSearchDialog::onResultSelected(wxListEvent&) {
    clearPreview();
    m_previewTimer.Stop();
    m_previewTimer.StartOnce(kPreviewDelayMs);
}

void CCoverArtSearchDialog::onPreviewTimer(wxTimerEvent&) {
    m_previewTimer.Stop();
    // The selection is read when the timer fires, not when it was started; a new search in between
    // may have emptied the list, which gives -1.
    const long row = selectedRow();
    if (row < 0) {
        return;
    }
    if (m_loadingBitmap) {
        m_picture->setBitmap(*m_loadingBitmap);
    }
    if (const auto item = itemOfRow(row)) {
        startDownload(*item->getImageUri());
    }
}

// Waiting for the previous worker first keeps downloads from overlapping, at the price of blocking
// the window until it ends. The row selected now travels with the worker and comes back in its
// event.
void CCoverArtSearchDialog::startDownload(const vanto::IURI& imageUrl) {
    waitForDownload();
    const auto worker =
        vanto::newObject<CDownloadThread>(this, static_cast<int>(selectedRow()), imageUrl);
    m_downloadThread = vanto::getThreadManager()->createThread(
        vanto::bindMethodCallback(worker.get(), &CDownloadThread::run, true));
}

void CCoverArtSearchDialog::onDownloadCompleted(CDownloadCompletedEvent& event) {
    // Drops late results: when row 2 was requested and row 5 is selected by the time the event
    // arrives, 2 differs from 5 and the cover is ignored.
    if (event.getRow() != selectedRow()) {
        return;
    }
    const vanto::P<vanto::IURI> file = event.getFile();
    if (!file) {
        if (m_noCoverBitmap) {
            m_picture->setBitmap(*m_noCoverBitmap);
        }
        return;
    }
    showDownloadedCover(*file);
}

void CCoverArtSearchDialog::showDownloadedCover(const vanto::IURI& file) {
    CSessionReport& report = m_app.GetSessionReport();
    const std::string path = localPath(file);
    wxImage image;
    {
        // Silences wx's own error message for an unreadable picture; the inner block ends the
        // silence right after the load, and the failure goes to the session report instead.
        const wxLogNull quiet;
        image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    }
    std::error_code error;
    // The error_code form reports a missing file without throwing. A failure here counts like an
    // undecodable picture, as the size could not be shown.
    const auto bytes = std::filesystem::file_size(path, error);
    if (!image.IsOk() || error) {
        const std::u16string uri = file.toString().toStdU16String();
        report.AddErrorW(u"Failed to load cover art (" + uri + u")");
        // A file that cannot be shown is deleted. The call resets the error variable, and a file
        // that is already gone is no error, so the second report appears only when deletion really
        // failed.
        std::filesystem::remove(path, error);
        if (error) {
            report.AddErrorW(u"Failed to delete cover art (" + uri + u")");
            report.AddError(error.message());
        }
        return;
    }
    const wxBitmap bitmap(image);
    m_resolutionValue->SetLabel(wxString::Format("%dx%d", bitmap.GetWidth(), bitmap.GetHeight()));
    // Whole kilobytes, rounded down: 150000 bytes give 146 KB, and a file below 1024 bytes gives 0
    // KB.
    m_sizeValue->SetLabel(wxString::Format("%d KB", static_cast<int>(bytes / 1024)));
    m_resolutionValue->GetContainingSizer()->Layout();
    m_picture->setBitmap(bitmap);
}

void CCoverArtSearchDialog::onOkClick(wxCommandEvent&) {
    const long row = selectedRow();
    const auto item = itemOfRow(row);
    if (!item) {
        EndModal(kCancelled);
        return;
    }
    // A preview of the same cover may still be running; it ends before the fetch below, so the two
    // do not work on one cover at the same time.
    waitForDownload();
    m_selectedCover = newCoverArtManager()->getCoverArt(*item->getImageUri());
    // Without a file the dialog stays open and the member stays empty, so the user can pick
    // another release or cancel.
    if (!m_selectedCover) {
        m_app.ShowMessageNoCaption(
            wxutil::lookupWxText(u"CCoverArtSearchDialog.Message.SelectValidCoverArt",
                                 u"Please choose a valid cover."),
            0x40);
        return;
    }
    EndModal(kConfirmed);
}

// The selected cover is still empty here, because an OK that obtained one has already ended the
// run.
void CCoverArtSearchDialog::onCancelClick(wxCommandEvent&) {
    EndModal(kCancelled);
}

void CCoverArtSearchDialog::onHelpClick(wxCommandEvent&) {
    m_app.ShowHelpTopic(u"cover_search.htm");
}
