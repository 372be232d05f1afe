/*
 * Loads pictures by name from one folder, keeps them in a cache that owns them, and chooses the
 * closest flag for a language; callers get plain pointers that they must not delete.
 */
#include "common/dialog/wx/SkinManager.h"

namespace common::dialog::wx {

namespace {

wxString fromUnits(const char16_t* text) {
    // Codes are ASCII letters.
    wxString out;
    for (const char16_t* c = text; c != nullptr && *c != 0; ++c) {
        out += static_cast<wxChar>(*c);
    }
    return out;
}

}  // namespace

// Belongs before the first lookup: a name already in the cache is answered without a look at the
// folder.
void CSkinManager::setFolder(const wxFileName& folder) {
    m_folder = folder;
}

const wxBitmap* CSkinManager::getBitmap(const wxString& name) {
    if (const auto found = m_cache.find(name); found != m_cache.end()) {
        return found->second.get();
    }
    const wxString path = m_folder.GetFullPath() + wxFileName::GetPathSeparator() + name;
    if (!wxFileName::FileExists(path)) {
        return nullptr;
    }
    auto bitmap = std::make_unique<wxBitmap>();
    if (!bitmap->LoadFile(path, wxBITMAP_TYPE_ANY) || !bitmap->IsOk()) {
        return nullptr;
    }
    // Only successful loads are cached, so a missing file is looked for again at the next call.
    // The bitmap has its own allocation, so its address holds as long as its entry stays in the
    // cache.
    return m_cache.emplace(name, std::move(bitmap)).first->second.get();
}

// Goes from the specific to the general: for the codes de and AT it tries "de-AT", "AT", "de" and,
// with no three-letter code, then "unknown". The result is null when even that picture is missing,
// so callers must test it.
const wxBitmap* CSkinManager::getFlagBitmap(const zub_lang::CLanguageID& language) {
    const wxString code = language.hasLanguageCode2()   ? fromUnits(language.getLanguageCode2())
                          : language.hasLanguageCode3() ? fromUnits(language.getLanguageCode3())
                                                        : wxString();
    const wxString country =
        language.hasCountryCode() ? fromUnits(language.getCountryCode()) : wxString();
    const auto flag = [this](const wxString& stem) { return getBitmap("flags/" + stem + ".png"); };
    const wxBitmap* found = nullptr;
    if (!code.empty() && !country.empty()) {
        found = flag(code + "-" + country);
    }
    if (found == nullptr && !country.empty()) {
        found = flag(country);
    }
    if (found == nullptr && language.hasLanguageCode2()) {
        found = flag(fromUnits(language.getLanguageCode2()));
    }
    if (found == nullptr && language.hasLanguageCode3()) {
        found = flag(fromUnits(language.getLanguageCode3()));
    }
    return found != nullptr ? found : flag("unknown");
}

}  // namespace common::dialog::wx

void vanto::TGlobalObjectCreator<common::dialog::wx::CSkinManager>::create(
    vanto::P<common::dialog::wx::CSkinManager>& out) {
    out = vanto::newObject<common::dialog::wx::CSkinManager>();
}
