/*
 * Runs the cover search for an editor and turns the file it yields into a bitmap. The dialog runs
 * through a replaceable function, and the outcome is judged by the cover the dialog holds
 * afterwards, not by the code the function returns.
 */
#include "kelvad/rip/pages/DischogsImageProvider.h"

#include <wx/image.h>
#include <wx/log.h>

#include "kelvad/rip/pages/CoverArtSearchDialog.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace tarnwellsuite {

CDischogsImageProvider::CDischogsImageProvider(CKelvadApp& app)
    : m_app(app), m_runDialog([](CCoverArtSearchDialog& dialog) { return dialog.ShowModal(); }) {}

wxString CDischogsImageProvider::getDisplayName() {
    vanto::String text;
    vanto::localizeString(text, vanto::String(u"kelvatu.CDischogsImageProvider.DisplayName"),
                          vanto::String(u"From cover search"));
    return wxutil::toWxString(text);
}

// The keywords "abba" and "gold" give "abba gold ", and no keywords give an empty text.
wxString CDischogsImageProvider::searchTextOf(const wxArrayString& searchTerms) {
    wxString text;
    for (const wxString& term : searchTerms) {
        text += term + " ";
    }
    return text;
}

wxBitmap* CDischogsImageProvider::acquireImage(wxWindow* parent, const wxArrayString& searchTerms) {
    auto* const dialog = new CCoverArtSearchDialog(m_app, parent, searchTextOf(searchTerms));
    m_runDialog(*dialog);
    wxBitmap* result = nullptr;
    if (const vanto::P<vanto::IURI> cover = dialog->getSelectedCover()) {
        const wxString path =
            wxString::FromUTF8(vanto::nativePathOfURI(*cover, false).toStdString());
        wxImage image;
        // Keeps wx from showing its own error when the file is no picture; the caller just gets
        // null.
        const wxLogNull quiet;
        if (image.LoadFile(path, wxBITMAP_TYPE_ANY, -1) && image.IsOk()) {
            result = new wxBitmap(image, -1);
        }
    }
    // The cover has been read by now, so the dialog can go. The new bitmap doesn't depend on it
    // and passes to the caller.
    dialog->Destroy();
    return result;
}

vanto::P<CDischogsImageProvider> newDischogsImageProvider(CKelvadApp& app) {
    return vanto::newObject<CDischogsImageProvider>(app);
}

}  // namespace tarnwellsuite
