/*
 * Finds, loads and lists the language files of one prefix in one folder. Loading goes from the
 * language to a file name and its URI, reads all entries into a local list and only then passes
 * them to the shared localizer. Listing is independent of loading: a scan fills a cached list of
 * file objects, which the count and the indexed access start themselves when the list is empty.
 * Both ways log a standard exception raised by a file instead of passing it on.
 */
#include "zub_lang/LanguagePack.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/ResourceFile.h"
#include "zub_lang/LanguageLog.h"

namespace zub_lang {

namespace {

const vanto::String kComponent(u"zub_lang::manager");

// Only the path is given and the other parts are null, so the result is meant to be resolved
// against a base.
vanto::P<vanto::IURI> relativeURI(const vanto::String& path) {
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromParts(uri, vanto::String(vanto::null), path, vanto::String(vanto::null),
                           vanto::String(vanto::null), vanto::String(vanto::null),
                           vanto::String(vanto::null), vanto::String(vanto::null));
    return uri;
}

vanto::String uriText(const vanto::IURI& uri) {
    return uri.toString();
}

}  // namespace

CLanguagePack::CLanguagePack(const vanto::IURI& folder, const vanto::String& prefix)
    : m_folder(folder.clone()), m_prefix(prefix) {
    // A relative name replaces the last path segment: without the slash, "/data/texts" would lead
    // to "/data/app-de-DE.zublang". Resolving "texts/" against it first gives "/data/texts/".
    if (!folder.isFolder() && folder.hasName()) {
        // A folder named without its "/": its files lie below its own name.
        vanto::newURIWithBase(m_folder, folder, *relativeURI(folder.getName() + "/"));
    }
}

vanto::P<vanto::IURI> CLanguagePack::getLanguageFileURI(const CLanguageID& language) const {
    const vanto::String tag = vanto::String::copyOf(language.toString().c_str());
    // A prefix that ends in a hyphen still yields a single one: "app-" and "de-DE" make
    // "app--de-DE.zublang", which becomes "app-de-DE.zublang".
    const vanto::String name = (m_prefix + "-" + tag + ".zublang").replaceAll("--", "-");
    vanto::P<vanto::IURI> uri;
    return vanto::newURIWithBase(uri, *m_folder, *relativeURI(name));
}

bool CLanguagePack::loadLanguage(const CLanguageID& language, bool* readFailed) {
    // Declared outside the try block so that the handler can name the file; while it is still
    // null, the handler names the prefix instead.
    vanto::P<vanto::IURI> uri;
    // Emptied up front, so after a missing or unreadable file the pack reports no keys.
    m_loadedKeys.clear();
    try {
        uri = getLanguageFileURI(language);
        if (!vanto::getSystem()->fileExists(*uri)) {
            // readFailed stays untouched here, which lets the caller tell a missing file from an
            // unreadable one.
            return false;
        }
        vanto::CResourceFile file;
        file.load(vanto::nativePathOfURI(*uri, false));
        // Everything is read before the first text is stored, so a damaged file leaves the
        // localizer as it was.
        const bool english = language == LANGUAGE_EN_US;
        std::vector<std::pair<vanto::String, vanto::String>> texts;
        vanto::CResourceTable& table = file.getTable();
        texts.reserve(table.getCount());
        table.begin();
        while (table.next()) {
            texts.emplace_back(table.getKey(),
                               english ? table.getAlternativeText() : table.getText());
        }
        // In the table's order: of a key stored twice, the entry stored last stands.
        const vanto::P<vanto::IStringLocalizer>& localizer = vanto::getStringLocalizer();
        for (const auto& [key, text] : texts) {
            localizer->setText(key, text);
            // One key per entry, so a key that the file holds twice is listed twice.
            m_loadedKeys.push_back(key);
        }
        return true;
    } catch (const std::exception& error) {
        logException(kComponent, "error while loading '" + (uri ? uriText(*uri) : m_prefix) + "'",
                     error);
        // The flag is set on failure but not reset on success, so the caller has to start it at
        // false.
        if (readFailed != nullptr) {
            *readFailed = true;
        }
        return false;
    }
}

void CLanguagePack::scanLanguageFiles() {
    m_files.clear();
    const vanto::P<vanto::IFileObjectCursor> cursor =
        vanto::getFileSystemManager()->createFolderContentsCursor(*m_folder,
                                                                  m_prefix + "*.zublang");
    while (cursor->next()) {
        if (cursor->isFolder()) {
            continue;
        }
        const vanto::P<vanto::IURI> uri = cursor->getUri();
        // One try block per file, so an unreadable file costs its own entry and the scan goes on.
        try {
            vanto::P<CLanguageFile> file;
            makeLanguageFile(file, *uri);
            m_files.push_back(std::move(file));
        } catch (const std::exception& error) {
            logException(kComponent, "error while loading '" + uriText(*uri) + "'", error);
        }
    }
}

int CLanguagePack::getLanguageFileCount() {
    // An empty list stands for "not scanned yet" as well as "nothing found", so a pack without
    // readable files is scanned again on each call. A filled list stays as it is until
    // scanLanguageFiles is called.
    if (m_files.empty()) {
        scanLanguageFiles();
    }
    return static_cast<int>(m_files.size());
}

vanto::P<CLanguageFile> CLanguagePack::getLanguageFile(int index) {
    if (m_files.empty()) {
        scanLanguageFiles();
    }
    // Past the end, at() raises std::out_of_range; a negative index turns into a huge unsigned
    // value and raises it too.
    return m_files.at(static_cast<std::size_t>(index));
}

void makeLanguagePack(vanto::P<CLanguagePack>& out, const vanto::IURI& folder,
                      const vanto::String& prefix) {
    out = vanto::newObject<CLanguagePack>(folder, prefix);
}

}  // namespace zub_lang
