/*
 * Exports an installed skin to a package and imports a package as a new skin. Export finds the
 * skin by guid and packs the whole folder above its description folder. Import runs through the
 * feature check, the directory, the entry names, the description and the search for an already
 * installed guid before it extracts anything, then fills a new folder and loads the skin from it.
 * The returned code tells the caller at which point an import stopped.
 */
#include <filesystem>
#include <fstream>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinPackageFiles.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/SkinUpgrade.h"
#include "kelvad/support/AppServices.h"

namespace {

namespace fs = std::filesystem;

// The name is normalised first, so "default\skin.xml" matches too. The comparison is
// case-sensitive: "Default/skin.xml" does not match.
bool endsWithDescription(const std::string& name) {
    static const std::string tail = "default/skin.xml";
    const std::string normal = normalisedSkinPackageName(name);
    return normal.size() >= tail.size() &&
           normal.compare(normal.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool CSkinManager::ExportSkin(const vanto::String& guid, const vanto::String& target) {
    try {
        const bool makerSkins = makerSkinsAllowed();
        // The maker setting acts twice: it permits export when the feature is off, and below it
        // lifts the restriction to skins of kind kSkinUserOrForeign.
        if (!m_host.IsFeatureEnabled(kFeatureSkinExport) && !makerSkins) {
            return false;
        }
        const vanto::P<CSkinInfo> skin = m_skins->FindByGuid(guid);
        if (!skin || (!makerSkins && skin->GetKind() != kSkinUserOrForeign)) {
            return false;
        }
        // A path ending in "/" has no filename, and its parent would only lose the slash.
        // "skins/userskin_1/default/" is therefore first cut to "skins/userskin_1/default", whose
        // parent gives the package folder "skins/userskin_1/". Without this step the archive would
        // lack the "default/" level that import looks for.
        fs::path folder = fs::u8path(skin->GetSkinFolder().toStdString()).lexically_normal();
        if (!folder.has_filename()) {
            folder = folder.parent_path();
        }
        const std::string package = folder.parent_path().generic_string() + "/";
        if (!writeSkinPackageFile(package, target.toStdString())) {
            skinReportError("Unknown error export skin");
            return false;
        }
        return true;
    } catch (...) {
        skinReportCurrentException(
            "Error on export skin: unknown error deleting existing file or creating new one");
        return false;
    }
}

int CSkinManager::ImportSkin(const vanto::String& packagePath, vanto::String& guid) {
    // Cleared at the start and set only on success, so a failed import does not leave an old guid
    // with the caller.
    guid = vanto::String();
    try {
        if (!m_host.IsFeatureEnabled(kFeatureMakerSkins) &&
            !m_host.IsFeatureEnabled(kFeatureForeignSkins) &&
            !m_host.IsFeatureEnabled(kFeatureAnySkinVendor)) {
            return kSkinImportDisabled;
        }
        const std::string package = packagePath.toStdString();
        CSkinPackageReader reader;
        if (!reader.open(package)) {
            skinReportError("Error importing skin: not a skin package: " + package);
            return kSkinImportFailed;
        }
        const std::vector<SSkinPackageEntry>& entries = reader.entries();
        if (entries.empty()) {
            return kSkinImportBadArchive;
        }
        // Every name is checked before anything is written: a package that could write outside
        // its folder is refused as a whole.
        for (const SSkinPackageEntry& entry : entries) {
            if (entry.link || !isSafeSkinPackageName(entry.name)) {
                skinReportError("Error importing skin: refused entry: " + entry.name);
                return kSkinImportBadArchive;
            }
        }
        // The first match in directory order is taken as the description.
        const auto description =
            std::find_if(entries.begin(), entries.end(), [](const SSkinPackageEntry& entry) {
                return !entry.folder && endsWithDescription(entry.name);
            });
        if (description == entries.end()) {
            return kSkinImportNoDescription;
        }
        std::string text;
        vanto::String found;
        // The text is kept for the upgrade step during extraction, so this entry is read only
        // once. The check also delivers the guid in found, which the duplicate test needs next.
        if (!reader.read(*description, text) || checkSkinXmlText(text, found, m_host) < 0) {
            return kSkinImportBadDescription;
        }
        // Tested before the folder is created, so a skin that is already installed leaves nothing
        // to clean up.
        if (m_skins->Contains(found)) {
            return kSkinImportInstalled;
        }
        const std::string root = textOf(m_host.GetFolder(7, 18)).toStdString();
        // With an empty root the new folder would be created relative to the working directory, so
        // no attempt is made.
        const std::string target = root.empty() ? std::string() : newSkinPackageFolder(root);
        if (target.empty()) {
            return kSkinImportNoFolder;
        }
        std::error_code error;
        // A package that cannot be extracted completely leaves no half skin behind for the next
        // start to load.
        const auto fail = [&](int code) {
            // Uses the error-code form, so a failed removal does not throw and the original result
            // code still reaches the caller.
            fs::remove_all(fs::u8path(target), error);
            return code;
        };
        for (const SSkinPackageEntry& entry : entries) {
            // Plain joining is enough here: target ends with "/" and the names were checked above
            // to be relative and free of "..".
            const fs::path destination = fs::u8path(target + normalisedSkinPackageName(entry.name));
            if (entry.folder) {
                fs::create_directories(destination, error);
                continue;
            }
            // An archive need not list its folders, or may list them after their files, so the
            // parent is created for each file.
            fs::create_directories(destination.parent_path(), error);
            std::string content;
            // Comparing addresses picks out exactly the entry found earlier, which works because
            // both refer to the reader's own list. The description is not copied as it is but goes
            // through the upgrade, together with the default skin's description.
            if (&entry == &*description) {
                upgradeSkinXmlText(text, GetDefaultSkinFolder().toStdString() + "skin.xml",
                                   destination.string());
                continue;
            }
            if (!reader.read(entry, content)) {
                return fail(kSkinImportCannotCopy);
            }
            std::ofstream out(destination, std::ios::binary | std::ios::trunc);
            if (!out) {
                return fail(kSkinImportCannotWrite);
            }
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            if (!out.good()) {
                return fail(kSkinImportCannotCopy);
            }
        }
        if (LoadSkinFolder(vanto::String::fromUTF8Bytes(target + "default/"), true)) {
            guid = found;
            return kSkinImported;
        }
        // The files are removed again when the skin does not load, as the new folder would
        // otherwise stay behind without a loaded skin.
        return fail(kSkinImportNotLoaded);
    } catch (...) {
        skinReportCurrentException("Error importing skin");
        return kSkinImportFailed;
    }
}
