// The file and folder dialog's picture preview and the local copy of chosen files.
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "common/dialog/wx/StatusDialog.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicImage.h"
#include "graphics/components/View.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WxText.h"

namespace common::dialog::wx {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// Thin wrapper that turns literal keys and English texts into the strings lookupWxText takes and
// hands the result back by value.
wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, String(key), String(english));
    return text;
}

wxString previewCaption() {
    return lookup(u"common.components.wx.CFileFoldersCtrlDialog.Preview", u"Preview");
}

// The gauge's share of a copy: whole percent, truncated; a copy of nothing is complete.
int copyPercent(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        // This early return also keeps the division below from meeting a total of zero.
        return 100;
    }
    // The product is worked out in double, so a hundred times a large byte count can't overflow an
    // integer. With 2 of 3 bytes done, 100 / 3 * 2 gives 66.67 and the gauge shows 66.
    const double share =
        std::trunc((100.0 / static_cast<double>(total)) * static_cast<double>(done));
    // A count past the total, such as 5 of 4, would give 125; the clamp holds it at 100, the
    // gauge's upper end, and a negative count at 0.
    return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

}  // namespace

// Preview.

void CFileFoldersCtrlDialog::addPreviewExtension(const String& extension) {
    m_previewLoader->addExtension(extension);
}

void CFileFoldersCtrlDialog::setPreviewBackground(const wxBitmap& bitmap) {
    // The dialog keeps its own bitmap because the view may not exist yet. showPreviewPanel applies
    // the stored one when it creates the view; a view that is already there gets it at once.
    m_previewBackground = std::make_unique<wxBitmap>(bitmap);
    if (m_previewView != nullptr) {
        m_previewView->setBackground(graphics::CBackgroundFill(*m_previewBackground));
    }
}

void CFileFoldersCtrlDialog::showPreviewPanel() {
    m_previewPanel->Show();
    // The view is built once, on the first call. Later calls only show the panel again and check
    // the dialog's width. Until then m_previewView is null, which the other preview methods read
    // as having no preview.
    if (m_previewView == nullptr) {
        m_previewView = new graphics::components::CView(m_previewPanel, wxID_ANY);
        m_previewView->SetMinSize(wxSize(250, -1));
        m_previewView->setText(previewCaption());
        m_previewView->setCaptionMode(1);
        // Colours come from the skin where there is one, with the second argument as the fallback
        // for a colour. Both ends of the skin's gradient are the same colour, so the background
        // looks plain.
        if (m_skinProvider) {
            const wxColour background = skinColour(vanto::gui::EColor::FormBackground, *wxWHITE);
            m_previewView->setTextColour(
                skinColour(vanto::gui::EColor::FormForeground, wxColour(140, 140, 140)));
            m_previewView->setBackground(graphics::CBackgroundFill(
                background, background, graphics::CBackgroundFill::Gradient));
        } else {
            m_previewView->setTextColour(wxColour(140, 140, 140));
            m_previewView->setBackground(
                graphics::CBackgroundFill(wxColour(255, 255, 255), wxColour(235, 235, 235),
                                          graphics::CBackgroundFill::Gradient));
        }
        m_previewPanel->GetSizer()->Add(m_previewView, 1, wxEXPAND | wxALL, 5);
        // The panel's first width gives way to the view's.
        m_previewPanel->SetMinSize(wxDefaultSize);
        m_previewPanel->Layout();
        // This comes after the skin's colours so that a bitmap given to setPreviewBackground
        // earlier replaces the gradient.
        if (m_previewBackground) {
            m_previewView->setBackground(graphics::CBackgroundFill(*m_previewBackground));
        }
    }
    // The dialog is only ever widened here: a user who has made it wider than kWidthWithPreview
    // keeps that width, and the height is left alone.
    if (GetSize().GetWidth() < kWidthWithPreview) {
        SetSize(kWidthWithPreview, GetSize().GetHeight());
    }
    Layout();
}

bool CFileFoldersCtrlDialog::showPreviewIfFiltered() {
    try {
        // One supported extension in one filter is enough, so the search ends at the first hit.
        // Without a hit the preview view is not created here.
        for (const P<CExtension>& filter : m_filters) {
            for (const String& extension : filter->extensions) {
                if (m_previewLoader->isSupportedExtension(extension)) {
                    showPreviewPanel();
                    return true;
                }
            }
        }
    } catch (const vanto::CException& error) {
        // A failure is written to the debug output and answered with false, so a broken preview
        // does not keep the caller from going on.
        vanto::win32::outputDebugString(String("Dlg ShowModal vanto error ") + error.getTitle() +
                                        String(" ") + error.getMessage());
    } catch (...) {
        vanto::win32::outputDebugString(String("Dlg ShowModal error other"));
    }
    return false;
}

void CFileFoldersCtrlDialog::stopPreview() {
    {
        // The lock ends with this block, before clearPreview runs, because showPreviewDocument
        // takes the same lock itself.
        const vanto::CScopedLock lock(m_previewLock);
        m_previewLoader->cancel();
    }
    clearPreview();
}

void CFileFoldersCtrlDialog::clearPreview() {
    // A null bitmap goes the same way as a loaded one, so clearing also works from a worker
    // thread: it is then queued for the GUI thread.
    onPreviewLoaded(nullptr);
}

void CFileFoldersCtrlDialog::requestPreview(P<IURI> uri, P<vanto::IFileSystem> fileSystem) {
    // The caption and the request change under one lock, so cancelling in stopPreview or showing a
    // picture can't fall between the two. The loading caption stays until showPreviewDocument sets
    // the normal one again.
    const vanto::CScopedLock lock(m_previewLock);
    if (m_previewView != nullptr) {
        m_previewView->setText(
            lookup(u"common.dialog.wx.CFileFoldersCtrlDialog.LoadPreview", u"Load Preview..."));
    }
    m_previewLoader->requestPreview(uri.get(), fileSystem.get(), false);
}

void CFileFoldersCtrlDialog::onPreviewLoaded(wxBitmap* bitmap) {
    if (wxThread::IsMain()) {
        showPreviewDocument(bitmap);
        return;
    }
    // From a worker: the picture lives only for this call, so a copy travels to the GUI
    // thread, where it is dropped when the dialog has gone meanwhile.
    const wxBitmap copy = bitmap != nullptr ? *bitmap : wxBitmap();
    const bool hasPicture = bitmap != nullptr;
    // The queued call may run after the dialog is destroyed, when its captured this pointer
    // dangles. The weak pointer lets the call test the flag first and touch no member unless the
    // flag still exists and is true.
    const std::weak_ptr<bool> alive = m_alive;
    wxTheApp->CallAfter([this, alive, copy, hasPicture] {
        if (const auto flag = alive.lock(); flag && *flag) {
            showPreviewDocument(hasPicture ? &copy : nullptr);
        }
    });
}

void CFileFoldersCtrlDialog::showPreviewDocument(const wxBitmap* bitmap) {
    const vanto::CScopedLock lock(m_previewLock);
    if (m_previewView == nullptr) {
        return;
    }
    m_previewView->setText(previewCaption());
    // A null or invalid bitmap empties the view, but the caption has been reset already, so a
    // failed load does not leave the loading text standing.
    if (bitmap == nullptr || !bitmap->IsOk()) {
        m_previewView->setDocument(nullptr);
        return;
    }
    const P<graphics::CGraphicDocument> document = graphics::CGraphicDocument::create();
    const P<graphics::CGraphicImage> image = graphics::CGraphicImage::create();
    // Size and position must be set before getBoundingRect is read below, as the content box is
    // taken from them. A bitmap of 640 by 480 becomes an image of 640 by 480 units with its corner
    // at 0, 0.
    image->setSizeRaw(graphics::CRealPoint(bitmap->GetWidth(), bitmap->GetHeight()));
    image->setTopLeft(0.0, 0.0);
    image->setBitmap(*bitmap);
    document->addElement(image);
    document->setContentBox(image->getBoundingRect());
    m_previewView->setDocument(document);
}

P<vanto::IInStream> CFileFoldersCtrlDialog::createPreviewStream(vanto::IFileObject* /*object*/) {
    // This implementation offers no stream of its own for any object.
    return nullptr;
}

// Local copy.

void CFileFoldersCtrlDialog::showCopyProgress() {
    // The window is made on first use and reused until hideCopyProgress destroys it. The range of
    // 100 set below matches the percent that copyPercent returns.
    if (m_copyProgress == nullptr) {
        m_copyProgress = new CStatusDialog(this, true, true);
    }
    m_copyProgress->getGauge()->SetRange(100);
    m_copyProgress->getGauge()->SetValue(0);
    m_copyProgress->Show(true);
}

P<IURI> CFileFoldersCtrlDialog::copyToLocal(P<IURI> localFolder, P<IURI> source) {
    if (!localFolder || !source) {
        return nullptr;
    }
    // The dialog passes itself as the receiver of progress, which arrives in onCopyLocalProgress
    // and can stop the copy through its return value.
    return vanto::getSystem()->copyLocalFile(*localFolder, *source, this);
}

bool CFileFoldersCtrlDialog::onCopyLocalProgress(const IURI& target, std::uint64_t bytesRead,
                                                 std::uint64_t totalBytes) {
    return onCopyProgress(target.getName(), static_cast<std::int64_t>(bytesRead),
                          static_cast<std::int64_t>(totalBytes));
}

bool CFileFoldersCtrlDialog::onCopyProgress(const String& name, std::int64_t done,
                                            std::int64_t total) {
    // Without a progress window there is nothing to cancel, so the copy is told to go on.
    if (m_copyProgress == nullptr) {
        return true;
    }
    m_copyProgress->setText(wxutil::toWxString(name));
    m_copyProgress->getGauge()->SetValue(copyPercent(done, total));
    m_copyProgress->Show(true);
    // The copy runs on the GUI thread: the Cancel button's click is served here.
    if (wxTheApp != nullptr) {
        // With true, a call made while another yield is running returns quietly instead of raising
        // wxWidgets' recursion assertion.
        wxTheApp->Yield(true);
    }
    const P<vanto::ISignal> cancel = m_copyProgress->getCancelSignal();
    // False asks the copy to stop. The signal is read after the yield, so a click served there
    // counts for this very step.
    return !(cancel && cancel->isSet());
}

void CFileFoldersCtrlDialog::hideCopyProgress() {
    if (m_copyProgress == nullptr) {
        return;
    }
    m_copyProgress->Show(false);
    m_copyProgress->Destroy();
    // Destroy deletes a top-level window later, from the event loop, so the pointer is cleared
    // here; the next showCopyProgress then builds a new window.
    m_copyProgress = nullptr;
}

}  // namespace common::dialog::wx
