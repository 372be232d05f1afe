/*
 * Answers wx texts in the current language from a cache that is filled on demand through the
 * localizer, and rebuilds wx's locale and translations when the language changes. A change first
 * retires the old cache, then replaces the locale, then installs a new catalogue, which fills the
 * fresh cache through the same lookup that windows use. The cache has its own lock; the locale and
 * the current language have none and rely on changes coming from one thread.
 */
#include "wxutil/LanguageManager.h"

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include <wx/log.h>
#include <wx/translation.h>

#include "vanto/core/StringLocalizer.h"
#include "wxutil/TextCatalogue.h"
#include "wxutil/WxText.h"

namespace wxutil {

namespace {

// The translation domain of the suite's own texts in wx's translations.
const wxString kDomain = "tarnwell";

vanto::String keyOf(const vanto::String& text) {
    return vanto::String(u"id:") + text;
}

}  // namespace

CLanguageManager::CLanguageManager() = default;

CLanguageManager::~CLanguageManager() {
    // The translations refer to this manager's catalogue; leave wx without them.
    if (m_locale) {
        // The locale is made only by setCurrentlanguageID, which also installs the catalogue, so a
        // manager that never received a language leaves wx's translations alone.
        wxTranslations::Set(nullptr);
    }
}

const wxString& CLanguageManager::translateToWxString(const vanto::String& text) {
    const vanto::String key = keyOf(text);
    // Held across the lookup as well, so two threads asking for the same new text cannot both
    // build an answer.
    wxCriticalSectionLocker lock(m_cacheLock);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        // The string has its own heap allocation, so its address survives the move of the whole
        // map to m_retired.
        auto answer = std::make_unique<const wxString>(toWxString(vanto::lookupText(key, text)));
        it = m_cache.emplace(key, std::move(answer)).first;
    }
    return *it->second;
}

const wxChar* CLanguageManager::translateWxString(const vanto::String& text) {
    return translateToWxString(text).wx_str();
}

// Everything after the first underscore is raised, not just a region: "zh-hans-cn" becomes
// "zh_HANS_CN", while "de" stays "de".
wxString CLanguageManager::localeNameOf(const zub_lang::CLanguageID& language) {
    wxString name = toWxString(vanto::String::copyOf(language.toString().c_str()));
    name.Replace("-", "_");
    if (const int underscore = name.Find('_'); underscore != wxNOT_FOUND) {
        name = name.Left(underscore + 1) + name.Mid(underscore + 1).Upper();
    }
    return name;
}

void CLanguageManager::onLanguageChanged(const zub_lang::CLanguageID& language) {
    setCurrentlanguageID(language);
}

void CLanguageManager::setCurrentlanguageID(const zub_lang::CLanguageID& language) {
    wxLogTrace("wxutil", "wxutil::CLanguageManager::setCurrentlanguageID to %s",
               localeNameOf(language));
    {
        wxCriticalSectionLocker lock(m_cacheLock);
        if (!m_cache.empty()) {
            m_retired.push_back(std::move(m_cache));
            // A moved-from map is valid but its content is unspecified; clear makes it empty for
            // certain.
            m_cache.clear();
        }
    }
    m_current = language;
    const wxString name = localeNameOf(language);
    const wxLanguageInfo* known = name.empty() ? nullptr : wxLocale::FindLanguageInfo(name);
    const int wxLanguage = known != nullptr ? known->Language : wxLANGUAGE_DEFAULT;

    // The old locale is released before the new one is initialised, because wxLocale's destructor
    // restores the locale that preceded it and would undo a later Init.
    m_locale = nullptr;
    m_locale = vanto::newObject<CLocale>();
    if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(wxLanguage)) {
        wxLanguageInfo copy = *info;
        copy.Language = WX_PRIVATE_LANGUAGE;
        wxLocale::AddLanguage(copy);
    }
    {
        // wx complains of catalogues and system locales it lacks: nothing the user can act on.
        wxLogNull quiet;
        // Init sets the C library's locale as a whole, so LC_NUMERIC can be put back only after
        // it.
        m_locale->Init(WX_PRIVATE_LANGUAGE, wxLOCALE_LOAD_DEFAULT);
    }
    // Numbers written to files keep their decimal point whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    installCatalogue(name);
}

// Must run after the old cache is retired, or answers of the previous language would enter the new
// catalogue.
void CLanguageManager::installCatalogue(const wxString& localeName) {
    std::vector<std::pair<std::string, std::string>> texts;
    const vanto::String prefix(u"id:");
    for (const vanto::String& key :
         vanto::globalObject<zub_lang::CLanguageManager>()->getLoadedKeys()) {
        const std::u16string units = key.toStdU16String();
        if (units.rfind(u"id:", 0) != 0) {
            continue;
        }
        // Skips the three units of the prefix: "id:Cancel" gives "Cancel", the message wx will ask
        // for.
        const vanto::String text = vanto::String::copyOf(units.c_str() + 3);
        texts.emplace_back(text.toStdString(), translateToWxString(text).utf8_string());
    }
    const wxString language = localeName.empty() ? wxString("en") : localeName;
    auto* translations = new wxTranslations();
    // The loader and the language must be in place before AddCatalog, which loads at once. wx
    // takes ownership of the loader here and of the translations in Set.
    translations->SetLoader(new CTextCatalogueLoader(kDomain, language, buildTextCatalogue(texts)));
    translations->SetLanguage(language);
    {
        wxLogNull quiet;
        translations->AddCatalog(kDomain);
    }
    wxTranslations::Set(translations);
}

bool IniWXLanguageManager::_init() {
    static bool done = false;
    static wxCriticalSection lock;
    wxCriticalSectionLocker locker(lock);
    if (done) {
        return false;
    }
    const vanto::P<CLanguageManager>& wxSide = vanto::globalObject<CLanguageManager>();
    vanto::globalObject<zub_lang::CLanguageManager>()->addListener(wxSide);
    // Set only after addListener has returned, so that a call that raised leaves the next one to
    // try again.
    done = true;
    return true;
}

vanto::P<CLanguageManager>* getWxLanguageManager() {
    return &vanto::globalObject<CLanguageManager>();
}

const wxChar* translateEnglishText(const char* englishText) {
    // The literal is code-page text: converted through the code page before the key is
    // formed, so that the key is the UTF-16 form of the same text.
    const vanto::String english =
        vanto::String::copyOf(englishText != nullptr ? englishText : "").toUTF16();
    return (*getWxLanguageManager())->translateWxString(english);
}

}  // namespace wxutil

void vanto::TGlobalObjectCreator<wxutil::CLanguageManager>::create(
    vanto::P<wxutil::CLanguageManager>& out) {
    out = vanto::newObject<wxutil::CLanguageManager>();
}
