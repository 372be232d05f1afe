#pragma once

#include <vector>

#include "kelvad/skin/SkinInfo.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// Removal codes of CSkinArray::CanRemove.
inline constexpr int kSkinRemovable = 0;
inline constexpr int kSkinActive = 1;
inline constexpr int kSkinProgram = 2;
inline constexpr int kSkinSelected = 3;
inline constexpr int kSkinUnknown = 4;

// The skins the skin manager found, in the order they were added, with the skin in use in this
// run (active) and the one the user chose last (selected); GUIDs compare ignoring case. The
// choice is kept in the settings section "Skin" ("Selected", "Path", "Guid"). Removing a user
// skin deletes its package folder (the parent of the skin's folder), and only when that folder
// lies inside the user skins folder; a removal that fails keeps the skin. GUI thread only.
class CSkinArray : public vanto::CObject {
public:
    // The user skins folder (ending with "/") below which removals may delete.
    void SetUserSkinsFolder(const vanto::String& folder) { m_userSkinsFolder = folder; }

    bool Add(const vanto::P<CSkinInfo>& skin);
    void RemoveAll() { m_skins.clear(); }
    bool Remove(const vanto::String& guid);
    int CanRemove(const vanto::String& guid) const;
    int IndexOf(const vanto::String& guid) const;
    vanto::P<CSkinInfo> FindByGuid(const vanto::String& guid) const;
    bool Contains(const vanto::String& guid) const;
    vanto::P<CSkinInfo> GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_skins.size()); }
    vanto::P<CSkinInfo> GetActiveSkin() const { return FindByGuid(m_activeGuid); }
    vanto::P<CSkinInfo> GetFirstProgramSkin() const;
    void InitActiveSkin();
    void Select(const vanto::String& guid);
    const vanto::String& GetActiveGuid() const { return m_activeGuid; }
    void SetActiveGuid(const vanto::String& guid) { m_activeGuid = guid; }
    const vanto::String& GetSelectedGuid() const { return m_selectedGuid; }

private:
    std::vector<vanto::P<CSkinInfo>> m_skins;
    vanto::String m_activeGuid;
    vanto::String m_selectedGuid;
    vanto::String m_userSkinsFolder;
};

// Whether two GUID texts are equal ignoring case.
bool sameSkinGuid(const vanto::String& a, const vanto::String& b);
// The stored Skin/"Guid" (current user, then machine), empty without an application.
vanto::String ReadStoredSkinGuid();
// Writes Skin/"Selected", "Path" and "Guid" in this order.
void WriteSkinSelection(const vanto::String& name, const vanto::String& path,
                        const vanto::String& guid);
// Deletes the package folder of a skin folder ("<user skins>/<package>/<skin>/"): only a
// folder directly below the user skins folder, never a link; false when it is outside or
// cannot be deleted completely.
bool deleteSkinPackageFolder(const vanto::String& skinFolder, const vanto::String& userSkinsFolder);
