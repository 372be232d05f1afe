/*
 * Carries out the delete, export, import and create commands of the appearance dialog. Each
 * command first checks the permissions and the skin list, then gets a file, an answer or a
 * description from the user, and lets the skin manager do the work. Import and create finish by
 * selecting the new skin through SelectAndShow, while delete moves the selection back to the
 * active skin. Refused or cancelled commands leave the selection as it was.
 */
#include <filesystem>

#include "kelvad/skin/SkinPackageFiles.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skindlg/SkinSelectionModel.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/StringLocalizer.h"

namespace {

constexpr unsigned kQuestionYesNo = 0x24;
constexpr int kAnswerYes = 6;

void information(const char16_t* key, const char16_t* text) {
    showSkinDialogMessage(key, text, kMessageIconInformation);
}

void error(const char16_t* key, const char16_t* text) {
    showSkinDialogMessage(key, text, kMessageIconError);
}

// Several codes share one message, so the user learns the kind of failure; the exact number goes
// to the log in ImportSkinFile. Codes without a case of their own get the general text.
void showImportError(int code) {
    switch (code) {
        case kSkinImportBadArchive:
            error(u"CSkinSelectionDlg.SkinImported.ErrorInvalidSkinFile",
                  u"The selected skin file is not supported.");
            break;
        case kSkinImportBadDescription:
        case kSkinImportNoDescription:
        case kSkinImportNotLoaded:
            error(u"CSkinSelectionDlg.SkinImported.ErrorInSkinXML",
                  u"The selected skin file has some errors.");
            break;
        case kSkinImportInstalled:
            error(u"CSkinSelectionDlg.SkinImported.DuplicateSkin",
                  u"The selected skin is already installed.");
            break;
        case kSkinImportNoFolder:
        case kSkinImportCannotWrite:
        case kSkinImportCannotCopy:
        case kSkinImportDisabled:
            error(u"CSkinSelectionDlg.SkinImported.SkinCreationError",
                  u"The selected skin can not be copied to your system.");
            break;
        default:
            error(u"CSkinSelectionDlg.SkinImported.unknownError",
                  u"The selected skin is corrupted and can not be loaded.");
            break;
    }
}

}  // namespace

void CSkinSelectionModel::Delete() {
    if (!m_manageable || !m_skins) {
        return;
    }
    // Asked before the confirmation, so the user gets the specific reason and is not asked about a
    // skin that cannot be removed.
    switch (m_skins->CanRemove(m_selectedGuid)) {
        case kSkinActive:
        case kSkinSelected:
            information(u"CSkinSelectionDlg.SkinWriteProtectedInUse",
                        u"The selected skin file is in use and can't be deleted.");
            return;
        case kSkinProgram:
            information(u"CSkinSelectionDlg.SkinWriteProtectedProgram",
                        u"The program default skin file can't be deleted.");
            return;
        default:
            break;
    }
    // An answer other than yes ends the command with nothing changed.
    if (showSkinDialogMessage(u"CSkinSelectionDlg.SkinDeleteAskUSer",
                              u"Do you really want to delete the selected skin file?",
                              kQuestionYesNo) != kAnswerYes) {
        return;
    }
    if (!m_manager.DeleteSkin(m_selectedGuid)) {
        information(u"CSkinSelectionDlg.SkinDelteError",
                    u"The selected skin file couldn't be deleted.");
    }
    // Also after a failed deletion the selection returns to the skin in use.
    m_selectedGuid = m_skins->GetActiveGuid();
    m_view.RefreshPreview();
    UpdateControls();
    ScrollToSkin(m_selectedGuid);
}

void CSkinSelectionModel::Export() {
    // Either the export feature or the permission for maker skins opens the command; the kind of
    // the selected skin is checked further down.
    if (!m_manageable || !m_skins || (!Feature(kFeatureSkinExport) && !makerSkinsAllowed())) {
        return;
    }
    const vanto::P<CSkinInfo> skin = m_skins->FindByGuid(m_selectedGuid);
    if (!skin) {
        return;
    }
    if (skin->GetKind() == kSkinInstalled) {
        information(u"CSkinSelectionDlg.SkinWriteProtectedProgramExport",
                    u"The default skin file of the program can't be exported.");
        return;
    }
    // Reached with the export feature alone: such a user may export other skins that are not
    // installed ones, but not those imported from the maker.
    if (skin->GetKind() == kSkinImportedFromMaker && !makerSkinsAllowed()) {
        std::u16string text =
            vanto::lookupText(vanto::String(u"CSkinSelectionDlg.SkinWriteProtectedQuilmont"),
                              vanto::String(u"Skin files provided by %COMPANY% cannot be "
                                            u"exported."))
                .toStdU16String();
        IAppServices* const services = getAppServices();
        const std::u16string company = services ? services->GetCompanyName() : std::u16string();
        static const std::u16string placeholder = u"%COMPANY%";
        // The search restarts at the beginning after each replacement, so the company name must
        // not contain the placeholder itself, or the loop would not end.
        for (std::size_t at; (at = text.find(placeholder)) != std::u16string::npos;) {
            text.replace(at, placeholder.size(), company);
        }
        if (services) {
            services->ShowMessageNoCaption(text, kMessageIconInformation);
        }
        return;
    }
    const std::u16string path = m_view.ChooseExportFile();
    if (path.empty()) {
        return;
    }
    // The manager writes the package beside the target and replaces an existing file only
    // once the new one is complete: a failed export keeps what was there.
    if (m_manager.ExportSkin(skin->GetGuid(), textOf(path))) {
        information(u"CDumpImageOptionsPage.SkinExportedSuccess",
                    u"The skin was successfully exported.");
    } else {
        error(u"CDumpImageOptionsPage.SkinExportedFail",
              u"Could not export the selected skin.\n Please select another destination file.");
    }
}

void CSkinSelectionModel::Import() {
    // The button needs one of two features. ImportSkinFile tests CanImport, which accepts a third
    // one as well, so a package handed to it directly can be imported where the button does
    // nothing.
    if (!m_manageable || (!Feature(kFeatureForeignSkins) && !Feature(kFeatureMakerSkins))) {
        return;
    }
    ImportSkinFile(m_view.ChooseImportFile());
}

bool CSkinSelectionModel::CanImport() const {
    return Feature(kFeatureForeignSkins) || Feature(kFeatureMakerSkins) ||
           Feature(kFeatureAnySkinVendor);
}

void CSkinSelectionModel::ImportSkinFile(const std::u16string& path) {
    if (!CanImport() || path.empty() || !m_skins) {
        return;
    }
    std::error_code failure;
    // The error_code form does not throw for a missing or unreadable path but yields false, and
    // the import then ends without a message.
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(textOf(path).toStdString()),
                                          failure)) {
        return;
    }
    vanto::String guid;
    const int code = m_manager.ImportSkin(textOf(path), guid);
    // Negative codes are failures. From zero upwards the import has succeeded and guid names the
    // skin to select.
    if (code < 0) {
        skinReportLog(u"error during importing skin: " + decimalText(code));
        showImportError(code);
        return;
    }
    information(u"CSkinSelectionDlg.SkinImported", u"The skin was successfully imported.");
    SelectAndShow(guid);
}

// Without picture skins the result is the colour-only editor, even when colour skins are off too.
// With picture skins, the colour feature decides between the combined and the picture-only editor.
int skinEditorFor(bool colourSkins, bool imageSkins) {
    if (!imageSkins) {
        return kSkinEditorColourOnly;
    }
    return colourSkins ? kSkinEditorColourAndImage : kSkinEditorImageOnly;
}

void CSkinSelectionModel::Create() {
    if (!m_manageable || !m_skins) {
        return;
    }
    const int editor = skinEditorFor(Feature(kFeatureColorSkins), Feature(kFeatureImageSkins));
    vanto::P<vanto::gui::IImage> background;
    vanto::String overlay;
    // The editor's preview strip is built from the first program skin and not from the active one,
    // so it looks the same whichever skin is in use. Without a program skin the image stays null
    // and the overlay path empty.
    if (const vanto::P<CSkinInfo> program = m_skins->GetFirstProgramSkin()) {
        background = program->GetPageBarBackground();
        overlay = program->GetPageBarOverlayPath();
    }
    const vanto::P<CUserSkinInfo> info = m_view.RunSkinEditor(editor, background, overlay);
    // Null means the editor was cancelled; no skin is created and the selection stays.
    if (!info) {
        return;
    }
    const vanto::String guid = m_manager.CreateUserSkin(*info);
    SelectAndShow(guid);
}
