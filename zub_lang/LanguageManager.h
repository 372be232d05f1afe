#pragma once

#include <map>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "zub_lang/LanguageFile.h"
#include "zub_lang/LanguageID.h"
#include "zub_lang/LanguagePack.h"

namespace zub_lang {

// Hears that the current language changed; called on the thread that set it.
class ILanguageManagerListener : public virtual vanto::IBase {
public:
    virtual void onLanguageChanged(const CLanguageID& language) = 0;
};

// The suite's languages: the registered text packs, the current language and the listeners
// of language changes. Setting a language empties the process-wide string localizer, loads
// every pack's file of that language into it in ascending prefix order and then tells the
// listeners in registration order. One per process (vanto::globalObject); used on the GUI
// thread and takes no lock of its own. Raises nothing from setLanguage or
// detectSystemLanguage; getLanguageFiles raises the reader's error.
class CLanguageManager : public vanto::CObject {
public:
    CLanguageManager();

    // Registers a pack; the first registration of a prefix wins.
    void addLanguagePack(const vanto::IURI& folder, const vanto::String& prefix);
    // Appends a listener; one added twice is told twice.
    void addListener(const vanto::P<ILanguageManagerListener>& listener);

    CLanguageID getCurrentLanguage() const { return m_current; }
    // True when every pack's existing file of the language was stored; false when one could
    // not be read (logged with the file and the reason). The others load either way, keys that
    // no file of the language has show their English texts, and the listeners are told.
    bool setLanguage(const CLanguageID& language);
    // The language of the user's locale, else en-US.
    CLanguageID detectSystemLanguage();

    // The keys that the last setLanguage stored, pack by pack.
    std::vector<vanto::String> getLoadedKeys() const;

    // The files a pack offers (0 and null for an unknown prefix or an index past the end).
    int getLanguageFileCount(const vanto::String& prefix);
    vanto::P<CLanguageFile> getLanguageFile(const vanto::String& prefix, int index);
    // Each pack's file of the language, in prefix order, freshly read.
    std::vector<vanto::P<CLanguageFile>> getLanguageFiles(const CLanguageID& language);
    std::vector<vanto::P<CLanguageFile>> getCurrentLanguageFiles();

private:
    CLanguagePack* findPack(const vanto::String& prefix);

    std::map<vanto::String, vanto::P<CLanguagePack>> m_packs;
    CLanguageID m_current = CLanguageID::initDefault();
    std::vector<vanto::P<ILanguageManagerListener>> m_listeners;
};

}  // namespace zub_lang

template <>
struct vanto::TGlobalObjectCreator<zub_lang::CLanguageManager> {
    static void create(vanto::P<zub_lang::CLanguageManager>& out);
};
