#pragma once

#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "zub_lang/LanguageFile.h"
#include "zub_lang/LanguageID.h"

namespace zub_lang {

// One text pack: the language files named prefix, "-", tag, ".zublang" in one folder. Loads a
// language's file into the process-wide string localizer and lists the files it offers. Used
// on the GUI thread; owned by the language manager.
class CLanguagePack : public vanto::CObject {
public:
    CLanguagePack(const vanto::IURI& folder, const vanto::String& prefix);

    const vanto::String& getPrefix() const { return m_prefix; }
    // The file of the language in the pack's folder; it need not exist.
    vanto::P<vanto::IURI> getLanguageFileURI(const CLanguageID& language) const;

    // Reads the whole file of the language and then stores every entry (the English texts
    // for en-US): a file is stored whole or not at all. True when it was stored. A missing
    // file stores nothing and logs nothing; an unreadable one logs the file and the reason and
    // sets readFailed when given.
    bool loadLanguage(const CLanguageID& language, bool* readFailed = nullptr);

    // The keys the last successful loadLanguage stored.
    const std::vector<vanto::String>& getLoadedKeys() const { return m_loadedKeys; }

    // Lists the pack's files anew; files that cannot be read are logged and left out.
    void scanLanguageFiles();
    // Both scan first while no file is known. The index must be below the count.
    int getLanguageFileCount();
    vanto::P<CLanguageFile> getLanguageFile(int index);

private:
    vanto::P<vanto::IURI> m_folder;
    vanto::String m_prefix;
    std::vector<vanto::P<CLanguageFile>> m_files;
    std::vector<vanto::String> m_loadedKeys;
};

void makeLanguagePack(vanto::P<CLanguagePack>& out, const vanto::IURI& folder,
                      const vanto::String& prefix);

}  // namespace zub_lang
