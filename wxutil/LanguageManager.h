#pragma once

#include <deque>
#include <map>
#include <memory>

#include <wx/string.h>
#include <wx/thread.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "wxutil/Locale.h"
#include "zub_lang/LanguageID.h"
#include "zub_lang/LanguageManager.h"

namespace wxutil {

// The wx side of the suite's languages: the texts of wx windows and XRC layouts are looked up
// under "id:" and the text itself, with the text as English default, and cached per language.
// Listens to the language manager (IniWXLanguageManager::_init registers it once); on a change
// it empties its cache, makes a new wx locale for the language and gives wx's translations a
// catalogue of the language's "id:" texts, so that _(), wxGetTranslation and XRC labels speak
// it too. One per process (vanto::globalObject). translateWxString may be called from any
// thread (the cache lock is taken before the localizer's lock); language changes happen on
// the GUI thread. Raises nothing.
class CLanguageManager : public vanto::CObject, public zub_lang::ILanguageManagerListener {
public:
    // The private wx language number under which the manager's locale is registered.
    static constexpr int WX_PRIVATE_LANGUAGE = 9999999;

    CLanguageManager();
    ~CLanguageManager() override;

    // The current language's text of a wx text. The text stays valid for the rest of the
    // process: a language change moves the old answers aside instead of freeing them, since
    // windows may still hold them.
    const wxChar* translateWxString(const vanto::String& text);
    // The same answer as a wx string, valid as long.
    const wxString& translateToWxString(const vanto::String& text);

    void setCurrentlanguageID(const zub_lang::CLanguageID& language);
    void onLanguageChanged(const zub_lang::CLanguageID& language) override;

    zub_lang::CLanguageID getCurrentLanguage() const { return m_current; }
    const vanto::P<CLocale>& getLocale() const { return m_locale; }

    // The wx locale name of a language: the tag with "_" for "-" and the part after the first
    // "_" in upper case ("de-de" gives "de_DE").
    static wxString localeNameOf(const zub_lang::CLanguageID& language);

private:
    using Cache = std::map<vanto::String, std::unique_ptr<const wxString>>;

    void installCatalogue(const wxString& localeName);

    vanto::P<CLocale> m_locale;
    Cache m_cache;
    // Answers of earlier languages, kept so that texts handed out stay valid.
    std::deque<Cache> m_retired;
    wxCriticalSection m_cacheLock;
    zub_lang::CLanguageID m_current = zub_lang::CLanguageID::initDefault();
};

// Registers the wx-side language manager with the language manager, once per process: true
// on the first call, false on every later one.
struct IniWXLanguageManager {
    static bool _init();
};

// The wx-side language manager of the process (made on first use), as the registry keeps it.
vanto::P<CLanguageManager>* getWxLanguageManager();

// The current language's text of an English text of a wx window (the key "id:" + text); valid
// for the rest of the process. The text is code-page (Windows-1252) text, as the narrow
// literals of the wx forms are; a null text reads as the empty one.
const wxChar* translateEnglishText(const char* englishText);

}  // namespace wxutil

template <>
struct vanto::TGlobalObjectCreator<wxutil::CLanguageManager> {
    static void create(vanto::P<wxutil::CLanguageManager>& out);
};
