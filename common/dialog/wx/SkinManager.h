#pragma once

#include <map>
#include <memory>

#include <wx/bitmap.h>
#include <wx/filename.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "zub_lang/LanguageID.h"

namespace common::dialog::wx {

// The common dialogs' pictures (the language dialog's flags) from one folder, loaded on first
// use and kept; a file that is missing is looked for again at the next request. One per
// process (vanto::globalObject); callers set the folder before a dialog opens. GUI thread only.
class CSkinManager : public vanto::CObject {
public:
    void setFolder(const wxFileName& folder);
    // The picture of the name relative to the folder, or null when the file is missing or
    // cannot be read. Owned by the manager.
    const wxBitmap* getBitmap(const wxString& name);
    // The flag of the language: "flags/" + language-country, country, two-letter code,
    // three-letter code, then "unknown", each + ".png"; the first file found wins.
    const wxBitmap* getFlagBitmap(const zub_lang::CLanguageID& language);

private:
    wxFileName m_folder;
    std::map<wxString, std::unique_ptr<wxBitmap>> m_cache;
};

}  // namespace common::dialog::wx

template <>
struct vanto::TGlobalObjectCreator<common::dialog::wx::CSkinManager> {
    static void create(vanto::P<common::dialog::wx::CSkinManager>& out);
};
