#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/translation.h>

namespace wxutil {

// A message catalogue in the GNU MO layout, built in memory from pairs of original text and
// translation (UTF-8); the catalogue declares UTF-8 as its character set.
std::string buildTextCatalogue(std::vector<std::pair<std::string, std::string>> texts);

// Gives wx's translations one catalogue, held in memory, for one domain and language. Owned by
// the wxTranslations object it is handed to; GUI thread.
class CTextCatalogueLoader : public wxTranslationsLoader {
public:
    CTextCatalogueLoader(wxString domain, wxString language, std::string catalogue);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    wxString m_domain;
    wxString m_language;
    std::string m_catalogue;
};

}  // namespace wxutil
