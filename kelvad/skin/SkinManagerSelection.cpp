/*
 * Lets the user pick a skin, either from the installed ones or while importing a package, and
 * removes skins. Both dialog entry points first require that selection is enabled and that at
 * least one skin exists, then run the dialog through one shared callback and hand the chosen guid
 * to the skin list. A false result covers disabled selection, an empty list and a cancelled dialog
 * alike.
 */
#include <exception>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

void CSkinManager::ShowNoSkinsMessage() {
    if (IAppServices* const services = getAppServices()) {
        services->ShowMessageNoCaption(
            vanto::lookupText(vanto::String(u"CSkinManager.NoSkinError"),
                              vanto::String(u"No Skins found. Please reinstall the program."))
                .toStdU16String(),
            kMessageIconInformation);
    }
}

bool CSkinManager::RunDialog(const SSkinSelectionRequest& request, vanto::String& chosen) {
    // An unset callback gives false, which callers cannot tell from a dialog that ended without a
    // choice.
    return m_dialog && m_dialog(*this, request, chosen);
}

bool CSkinManager::ShowSkinSelection(bool force, bool manageable, bool applyNow, bool canCreate,
                                     bool canDelete, bool openDownload) {
    if (!m_selectionEnabled) {
        return false;
    }
    m_host.PrepareModule(6);
    // Read before the dialog runs, because the dialog receives this manager and may change the
    // active skin; the comparison at the end is against the skin active at the start.
    const vanto::String remembered = m_skins->GetActiveGuid();
    if (m_skins->GetCount() == 0) {
        ShowNoSkinsMessage();
        return false;
    }
    if (m_skins->GetCount() == 1) {
        const vanto::P<CSkinInfo> only = m_skins->GetAt(0);
        WriteSkinSelection(only->GetDisplayName(), vanto::String(), only->GetGuid());
        // With a single skin there is nothing to choose, so it is written as the selection and the
        // dialog is skipped, unless force or openDownload asks for it.
        if (!force && !openDownload) {
            return true;
        }
    }
    vanto::String chosen;
    if (!RunDialog({manageable, canCreate, canDelete, openDownload, {}}, chosen)) {
        return false;
    }
    // This branch reports true even when the chosen skin is the remembered one; without applyNow,
    // the same choice returns false.
    if (applyNow) {
        m_skins->SetActiveGuid(chosen);
        m_skins->Select(chosen);
        return true;
    }
    if (sameSkinGuid(chosen, remembered)) {
        return false;
    }
    m_skins->Select(chosen);
    return true;
}

bool CSkinManager::OfferSkinImport(const vanto::String& packagePath) {
    if (!m_host.IsFeatureEnabled(kFeatureMakerSkins) &&
        !m_host.IsFeatureEnabled(kFeatureForeignSkins)) {
        return false;
    }
    if (!m_selectionEnabled) {
        return false;
    }
    if (m_skins->GetCount() == 0) {
        ShowNoSkinsMessage();
        return false;
    }
    vanto::String chosen;
    // m_selectionEnabled is known to be true here, so deletion is offered, while creation depends
    // on m_imageSkinsEnabled. The active guid is read only after the dialog has returned, unlike
    // in ShowSkinSelection.
    if (!RunDialog({false, m_imageSkinsEnabled, m_selectionEnabled, false, packagePath}, chosen) ||
        sameSkinGuid(chosen, m_skins->GetActiveGuid())) {
        return false;
    }
    m_skins->Select(chosen);
    return true;
}

bool CSkinManager::DeleteSkin(const vanto::String& guid) {
    // An exception from Remove is reported and becomes a false result. The first matching handler
    // wins, so the catch-all has to stay last.
    try {
        return m_skins->Remove(guid);
    } catch (const vanto::CException& error) {
        skinReportError(error.getMessage().toStdU16String());
    } catch (const std::exception& error) {
        skinReportError(std::string(error.what()));
    } catch (...) {
        skinReportError(std::string("Error deleting skin"));
    }
    return false;
}
