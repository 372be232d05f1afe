/*
 * Keeps the list of known skins and decides which one is active, chosen or may be deleted. Skins
 * must be added before InitActiveSkin runs, since it accepts the stored GUID only if the list
 * contains it. Select stores a choice for such a later check and leaves the active skin as it is.
 * Remove asks CanRemove first, then deletes the package folder, and drops the list entry only once
 * the folder is gone.
 */
#include "kelvad/skin/SkinArray.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/FileHelpers.h"
#include "vanto/core/URI.h"

namespace {

namespace fs = std::filesystem;

std::u16string lowerGuid(const vanto::String& guid) {
    std::u16string text = guid.toStdU16String();
    // Folds only ASCII A to Z, so the result does not depend on the locale; other characters,
    // braces included, must match exactly.
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    });
    return text;
}

}  // namespace

bool sameSkinGuid(const vanto::String& a, const vanto::String& b) {
    return lowerGuid(a) == lowerGuid(b);
}

bool CSkinArray::Add(const vanto::P<CSkinInfo>& skin) {
    // A GUID already in the list is refused even when its case differs, so the skin added first
    // wins.
    if (!skin || FindByGuid(skin->GetGuid())) {
        return false;
    }
    m_skins.push_back(skin);
    return true;
}

int CSkinArray::IndexOf(const vanto::String& guid) const {
    // An empty GUID matches no entry, which makes GetActiveSkin return null while no skin is
    // active.
    if (guid.isEmpty()) {
        return -1;
    }
    for (std::size_t i = 0; i < m_skins.size(); ++i) {
        if (sameSkinGuid(m_skins[i]->GetGuid(), guid)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

vanto::P<CSkinInfo> CSkinArray::FindByGuid(const vanto::String& guid) const {
    // IndexOf's -1 for an unknown GUID fails the range check in GetAt and so becomes null.
    return GetAt(IndexOf(guid));
}

bool CSkinArray::Contains(const vanto::String& guid) const {
    return std::any_of(m_skins.begin(), m_skins.end(), [&](const vanto::P<CSkinInfo>& skin) {
        return sameSkinGuid(skin->GetGuid(), guid);
    });
}

vanto::P<CSkinInfo> CSkinArray::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_skins[static_cast<std::size_t>(index)] : nullptr;
}

vanto::P<CSkinInfo> CSkinArray::GetFirstProgramSkin() const {
    for (const vanto::P<CSkinInfo>& skin : m_skins) {
        if (!skin->IsRemovable()) {
            return skin;
        }
    }
    return nullptr;
}

int CSkinArray::CanRemove(const vanto::String& guid) const {
    const vanto::P<CSkinInfo> skin = FindByGuid(guid);
    if (!skin) {
        return kSkinUnknown;
    }
    // The order of the checks decides the code: a program skin that is in use reports kSkinActive,
    // and kSkinProgram is left for one that is neither active nor selected.
    if (sameSkinGuid(guid, m_activeGuid)) {
        return kSkinActive;
    }
    if (sameSkinGuid(guid, m_selectedGuid)) {
        return kSkinSelected;
    }
    if (!skin->IsRemovable()) {
        return kSkinProgram;
    }
    return kSkinRemovable;
}

bool CSkinArray::Remove(const vanto::String& guid) {
    if (CanRemove(guid) != kSkinRemovable) {
        return false;
    }
    const vanto::P<CSkinInfo> skin = FindByGuid(guid);
    skinReportLog(u"deleting skin: " + skin->GetDisplayName().toStdU16String() + u" Color: " +
                  decimalText(skin->GetUserColor()) + u"guid: " + guid.toStdU16String());
    // The folder goes first and the entry second, so after a failed deletion the skin is still
    // listed and can be removed again.
    if (!deleteSkinPackageFolder(skin->GetSkinFolder(), m_userSkinsFolder)) {
        skinReportError(u"could not delete the folder of skin " + guid.toStdU16String() + u": " +
                        skin->GetSkinFolder().toStdU16String());
        return false;
    }
    // The index is valid here, because CanRemove has already found this GUID in the list.
    m_skins.erase(m_skins.begin() + IndexOf(guid));
    return true;
}

void CSkinArray::InitActiveSkin() {
    // With no skins the stored choice is left untouched, so it survives a run that found none.
    if (m_skins.empty()) {
        m_activeGuid = vanto::String();
        return;
    }
    const vanto::String stored = ReadStoredSkinGuid();
    if (Contains(stored)) {
        m_activeGuid = stored;
        return;
    }
    // The stored GUID names no listed skin: the one added first becomes active and the stored
    // choice is cleared.
    m_activeGuid = m_skins.front()->GetGuid();
    WriteSkinSelection(vanto::String(), vanto::String(), vanto::String());
}

void CSkinArray::Select(const vanto::String& guid) {
    m_selectedGuid = guid;
    // The GUID need not be in the list. An unknown one is still stored, with an empty name, and
    // logged with colour -1.
    const vanto::P<CSkinInfo> skin = FindByGuid(guid);
    const vanto::String name = skin ? skin->GetDisplayName() : vanto::String();
    WriteSkinSelection(name, vanto::String(), guid);
    skinReportLog(u"selecting skin: " + name.toStdU16String() + u" - Color: " +
                  decimalText(skin ? skin->GetUserColor() : -1));
}

vanto::String ReadStoredSkinGuid() {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return {};
    }
    return textOf(services->GetProfileString(u"Skin", u"Guid", u""));
}

void WriteSkinSelection(const vanto::String& name, const vanto::String& path,
                        const vanto::String& guid) {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return;
    }
    services->WriteProfileString(u"Skin", u"Selected", name.toStdU16String());
    services->WriteProfileString(u"Skin", u"Path", path.toStdU16String());
    services->WriteProfileString(u"Skin", u"Guid", guid.toStdU16String());
}

bool deleteSkinPackageFolder(const vanto::String& skinFolder,
                             const vanto::String& userSkinsFolder) {
    if (skinFolder.isEmpty() || userSkinsFolder.isEmpty()) {
        return false;
    }
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::u8path(userSkinsFolder.toStdString()), error);
    if (error) {
        return false;
    }
    // "<user skins>/<package>/default/": the package is the skin folder's parent.
    fs::path skin = fs::u8path(skinFolder.toStdString()).lexically_normal();
    // A trailing "/" leaves an empty file name, so this step strips just the slash:
    // "u/Blue/default/" becomes "u/Blue/default", whose parent is the package "u/Blue".
    if (!skin.has_filename()) {
        skin = skin.parent_path();
    }
    const fs::path package = fs::weakly_canonical(skin.parent_path(), error);
    // Only a direct child of the root passes. For "u/a/b/default" the package is "u/a/b", its
    // parent "u/a" differs from "u", and nothing is deleted.
    if (error || package.parent_path() != root || package == root || package.filename() == ".." ||
        package.filename() == ".") {
        return false;
    }
    // Tests the unresolved path, since the canonical one no longer shows a link. A link to a
    // neighbouring package would pass the check above and delete that package instead.
    if (fs::is_symlink(skin.parent_path(), error)) {
        return false;
    }
    // A package that is already gone counts as deleted, so Remove can still drop its entry.
    if (!fs::exists(package, error)) {
        return true;
    }
    deleteFolderIfExists(
        *vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(package.generic_string() + "/")));
    // The result comes from looking at the disk again, so a partly deleted folder yields false.
    return !fs::exists(package, error);
}
