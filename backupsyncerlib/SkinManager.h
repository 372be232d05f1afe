#pragma once
// The looks of the wizard's own controls: named colours and fonts, the module's skin.xml and
// its bitmaps.

#include <cstdint>
#include <map>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace backupsyncerlib {

// The colours (ids 0-15, named in skin.xml) and fonts (ids 0-6, all derived from font 0) of the
// wizard's controls, with the bitmaps of the module's skin folder through the wx modules'
// shared bitmap cache. The colours start at their defaults and are overwritten by the
// skin.xml of the skin folder, then by the one the host's skin provider has in its folder
// "backupsyncer". One per process (vanto::globalObject); GUI thread only. An unknown colour
// name in a skin.xml raises vanto::CError "unknown color string NAME" out of the reload (and
// so out of construction and setSkinProvider); colours read before it stay.
class CSkinManager : public vanto::CObject {
public:
    static constexpr int kColourCount = 16;
    static constexpr int kFontCount = 7;

    CSkinManager();

    // The bitmap of the file of the skin folder, at its natural size for (-1, -1), else scaled
    // (cached as "name-width-height"); an empty bitmap when there is no such file.
    wxBitmap getBitmap(const wxString& name, const wxSize& size = wxSize(-1, -1));
    wxColour getColour(int id) const;
    // The provider's colour of the id with full opacity; black without a provider.
    wxColour getProviderColour(int id) const;
    // An id that has none gets a default font entry.
    wxFont getFont(int id);

    // Sets the bitmap folder; no reload.
    void setSkinFolder(const wxString& path);
    wxString getSkinFolder() const { return m_skinFolder; }
    void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider);
    const vanto::P<vanto::gui::IBaseSkinProvider>& getSkinProvider() const { return m_provider; }
    void reload();

    // The colour name of the id in skin.xml; null for an id outside 0-15.
    static const char* colourName(int id);
    // The colours of the skin.xml text applied to the map (see the class comment).
    static void readSkinXml(const wxString& path, std::map<int, wxColour>& colours);

private:
    wxFont providerFont(int id) const;

    std::map<int, wxColour> m_colours;
    std::map<int, wxFont> m_fonts;
    vanto::P<vanto::gui::IBaseSkinProvider> m_provider;
    wxString m_skinFolder;
};

}  // namespace backupsyncerlib

template <>
struct vanto::TGlobalObjectCreator<backupsyncerlib::CSkinManager> {
    static void create(vanto::P<backupsyncerlib::CSkinManager>& out);
};
