#pragma once
// The cover-art search as a picture source of the graphic editors ("From cover search").

#include <functional>

#include "graphics/ImageProvider.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class CKelvadApp;
class CCoverArtSearchDialog;

namespace tarnwellsuite {

// Turns the editor's keywords into a search text (each keyword followed by one space), runs
// the cover search modally and answers the chosen cover as a new bitmap, null when the user
// cancelled, no cover was obtained or the file is no picture. GUI thread only.
class CDischogsImageProvider : public vanto::CObject, public graphics::components::IImageProvider {
public:
    static constexpr int kId = 1;

    explicit CDischogsImageProvider(CKelvadApp& app);

    int getId() override { return kId; }
    wxString getDisplayName() override;
    wxBitmap* acquireImage(wxWindow* parent, const wxArrayString& searchTerms) override;

    // The search text of the keywords.
    static wxString searchTextOf(const wxArrayString& searchTerms);
    // Runs the dialog; the default shows it modally. Tests drive it from here.
    void setDialogRunner(std::function<int(CCoverArtSearchDialog&)> runner) {
        m_runDialog = std::move(runner);
    }

private:
    CKelvadApp& m_app;
    std::function<int(CCoverArtSearchDialog&)> m_runDialog;
};

vanto::P<CDischogsImageProvider> newDischogsImageProvider(CKelvadApp& app);

}  // namespace tarnwellsuite
