/*
 * Maps the restore options to entries in one section of the project profile. Getters pass along
 * the default for an entry that isn't stored, and setters write straight through. Numbers are
 * handed on without a range check, so callers must cope with values outside the known choices.
 */
#include "kelvad/backup/restore/RestoreOptionsSettings.h"

#include "kelvad/app/AppSettings.h"

namespace {

// These names are the keys of settings already saved; after a rename the old entries would no
// longer be found and the defaults would apply.
const vanto::String kSectionName(u"Options");
const vanto::String kLocationSelectionName(u"LocationSelection");
const vanto::String kCustomLocationName(u"CustomLocation");
const vanto::String kOverwritePolicyName(u"OverwritePolicy");
const vanto::String kAskBeforeOverwriteName(u"AskBeforeOverwrite");

}  // namespace

std::int32_t CRestoreOptionsSettings::GetLocationSelection() const {
    return m_settings.GetProjectProfileInt(kSectionName, kLocationSelectionName, kOriginalLocation);
}

void CRestoreOptionsSettings::SetLocationSelection(std::int32_t selection) {
    m_settings.WriteProjectProfileInt(kSectionName, kLocationSelectionName, selection);
}

std::u16string CRestoreOptionsSettings::GetCustomLocation(const std::u16string& fallback) const {
    // The fallback goes in through a null-terminated pointer, so it ends at its first null
    // character.
    return m_settings
        .GetProjectProfileString(kSectionName, kCustomLocationName,
                                 vanto::String::copyOf(fallback.c_str()))
        .toStdU16String();
}

void CRestoreOptionsSettings::SetCustomLocation(const std::u16string& folder) {
    m_settings.WriteProjectProfileString(kSectionName, kCustomLocationName,
                                         vanto::String::copyOf(folder.c_str()));
}

std::int32_t CRestoreOptionsSettings::GetOverwritePolicy() const {
    return m_settings.GetProjectProfileInt(kSectionName, kOverwritePolicyName, kOverwriteNever);
}

void CRestoreOptionsSettings::SetOverwritePolicy(std::int32_t policy) {
    m_settings.WriteProjectProfileInt(kSectionName, kOverwritePolicyName, policy);
}

bool CRestoreOptionsSettings::GetAskBeforeOverwrite() const {
    // Any number other than 0 reads as yes, though the setter writes only 1 or 0.
    return m_settings.GetProjectProfileInt(kSectionName, kAskBeforeOverwriteName, 0) != 0;
}

void CRestoreOptionsSettings::SetAskBeforeOverwrite(bool ask) {
    m_settings.WriteProjectProfileInt(kSectionName, kAskBeforeOverwriteName, ask ? 1 : 0);
}
