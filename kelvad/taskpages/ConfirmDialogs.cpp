/*
 * Builds and runs the modal questions about removing or replacing items, and the question before a
 * page's entries are deleted. The constructors of the two dialogs make the controls and the fixed
 * labels once; each Ask call then fills in what depends on its items and ends in RunQuestion,
 * which shows the window and stores the answer. Answer and apply-to-all flag live in the shared
 * base, so they carry over between questions on the same object. The dialogs show every question
 * they are asked, whatever the flag says, so skipping further ones is up to the caller.
 */
#include "kelvad/taskpages/ConfirmDialogs.h"

#include <memory>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/engine/LocalTime.h"
#include "kelvad/enginetexts/NodeShellInfo.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/SystemImageList.h"
#include "vorx/Manager.h"
#include "vorx/Populate.h"

using dialogs::localized;
using dialogs::positionOf;
using dialogs::replaceAll;
using dialogs::sizeOf;
using dialogs::SUnitRect;
using dialogs::toWx;

namespace {

// The skin picture that marks a file kept with no data, as the content list shows its state.
constexpr char16_t kKeptEmptyMark[] = u"nosource.png";
// The kind of the small don't-show-again box that confirms a deletion (Yes/No).
constexpr int kDontShowAgainConfirmDelete = 4;

std::u16string expand(CKelvadApp& app, const std::u16string& text) {
    return app.ExpandString(vanto::String(text.c_str())).toStdU16String();
}

// A null object and one without wide text both give an empty string. Otherwise the length comes
// from the object and not from a terminator, so the text is copied in full even if it contains a
// null character.
std::u16string textOf(vorx::IString* text) {
    const char16_t* const wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide, static_cast<std::size_t>(text->GetLength()))
                : std::u16string();
}

// "modified: <short date and time of the local time>".
std::u16string modifiedLine(const vorx::SNodeTime& modified) {
    // The division turns nanoseconds into the 100 ns units of a file time: one second,
    // 1,000,000,000 ns, becomes 10,000,000 units. Anything finer than one unit is dropped.
    const uint64_t local = toLocalTime(modified.utcTime, false);
    return replaceAll(localized(u"ConfirmReplaceDlg.ModifiedInfo", u"modified: %DATE_MODIFIED%"),
                      u"%DATE_MODIFIED%", formatFileTime(local / kNanosecondsPerFileTimeUnit));
}

// "size: N bytes" with grouped digits.
std::u16string byteSizeLine(CKelvadApp& app, std::uint64_t size) {
    return replaceAll(localized(u"ConfirmReplaceDlg.SizeInfo", u"size: %SIZE% bytes"), u"%SIZE%",
                      app.FormatNumber(static_cast<std::int64_t>(size)).toStdU16String());
}

// The icon-theme picture of the system image list's entry at the size; none when the theme
// has none.
wxBitmap themeIcon(std::int32_t systemIndex, int size) {
    // A negative index means that there is no icon, so no URI is made from it.
    if (systemIndex < 0) {
        return wxBitmap();
    }
    // A failure to build the URI or load the picture counts as a missing icon, so a theme problem
    // reported as CException costs the picture but not the question. Other exception types still
    // pass through.
    try {
        const vanto::P<vanto::IURI> uri = vanto::win32::makeSystemIconUri(systemIndex);
        const vanto::P<vanto::IIcon> icon =
            vanto::globalObject<vanto::IIconFactory>()->tryLoadIcon(*uri, size, size);
        return icon ? vanto::gui::win32::smallBitmapOf(*icon, size, size) : wxBitmap();
    } catch (const vanto::CException&) {
        return wxBitmap();
    }
}

// The desktop's icon of a name taken as a folder or an ordinary file (by name only), at the
// size; the generic file or folder icon when the type has none.
wxBitmap iconOfName(const std::u16string& name, bool folder, int size) {
    SShellFileInfo info;
    nameShellFileInfo(name, folder, info, kShellInfoIconIndex);
    wxBitmap bitmap = themeIcon(info.iconIndex, size);
    // The generic icon goes through the same loader and may be missing too. In that case an
    // invalid bitmap is returned, and the callers hand it to SetBitmap as it is.
    if (!bitmap.IsOk()) {
        bitmap = themeIcon(vanto::win32::CSystemImageList::get().indexOf(
                               vanto::String(folder ? "folder" : "text-x-generic")),
                           size);
    }
    return bitmap;
}

// Labels start empty and get their text later. wxST_NO_AUTORESIZE keeps them at the template
// rectangle, where SetLabel would otherwise shrink or grow the control to fit its text. As with
// the other controls made here, the parent window owns the result and deletes it.
wxStaticText* label(wxWindow* parent, int id, const SUnitRect& rect, long style = 0) {
    return new wxStaticText(parent, id, wxString(), positionOf(*parent, rect),
                            sizeOf(*parent, rect), style | wxST_NO_AUTORESIZE);
}

// The pointer is not kept because the parent deletes the box. The constructors make the boxes
// before the controls that lie inside them, as wxWidgets asks for when box and contents are
// siblings; made later, a box could cover them.
void groupBox(wxWindow* parent, const SUnitRect& rect) {
    new wxStaticBox(parent, wxID_ANY, wxString(), positionOf(*parent, rect), sizeOf(*parent, rect));
}

wxStaticBitmap* iconControl(wxWindow* parent, int id, const SUnitRect& rect) {
    return new wxStaticBitmap(parent, id, wxBitmap(), positionOf(*parent, rect),
                              sizeOf(*parent, rect));
}

void makeBold(wxWindow* window) {
    window->SetFont(window->GetFont().Bold());
}

// The smaller side is taken so that a square icon fits even when the conversion from dialog units
// gives unequal sides: a control of 30 by 33 pixels gets an icon of 30.
int iconPixels(wxStaticBitmap* icon) {
    const wxSize size = icon->GetSize();
    return std::min(size.GetWidth(), size.GetHeight());
}

// Template 1027, "Confirm Remove".
namespace remove {
// All values are dialog units, and the rectangles read x, y, width, height. The right edges line
// up: Cancel ends at 266 + 50 = 316 and the groups at 7 + 309 = 316. The upper group ends at 7 +
// 113 = 120, just above the lower one at 121, so a change to one rectangle usually means moving
// its neighbours.
constexpr int kWidth = 323;
constexpr int kHeight = 183;
constexpr SUnitRect kYes{120, 162, 58, 14};
constexpr SUnitRect kNo{194, 162, 56, 14};
constexpr SUnitRect kCancel{266, 162, 50, 14};
constexpr SUnitRect kMessage{13, 14, 297, 40};
constexpr SUnitRect kCheck{15, 96, 294, 19};
constexpr SUnitRect kQuestion{15, 55, 295, 8};
constexpr SUnitRect kInfo{94, 65, 212, 27};
constexpr SUnitRect kIcon{65, 66, 20, 20};
constexpr SUnitRect kExplanation{14, 130, 254, 24};
constexpr SUnitRect kMarker{286, 131, 20, 20};
constexpr SUnitRect kLowerGroup{7, 121, 309, 36};
constexpr SUnitRect kUpperGroup{7, 7, 309, 113};
}  // namespace remove

// Template 1015, "Confirm Replace".
namespace replace {
// Unlike in the remove dialog, the check box lies outside both groups: the lower group ends at 55
// + 94 = 149 and the box starts at 153. Caption, icon and info of the existing item and of the
// added one share the lower group.
constexpr int kWidth = 344;
constexpr int kHeight = 202;
constexpr SUnitRect kYes{140, 181, 58, 14};
constexpr SUnitRect kNo{214, 181, 56, 14};
constexpr SUnitRect kCancel{286, 181, 50, 14};
constexpr SUnitRect kMessage{13, 15, 314, 34};
constexpr SUnitRect kCheck{13, 153, 315, 24};
constexpr SUnitRect kExistingCaption{13, 69, 296, 10};
constexpr SUnitRect kExistingInfo{94, 81, 164, 22};
constexpr SUnitRect kExistingIcon{65, 82, 20, 20};
constexpr SUnitRect kAddedCaption{13, 107, 296, 10};
constexpr SUnitRect kAddedInfo{94, 121, 164, 22};
constexpr SUnitRect kAddedIcon{65, 122, 20, 20};
constexpr SUnitRect kLowerGroup{7, 55, 329, 94};
constexpr SUnitRect kUpperGroup{7, 7, 329, 47};
}  // namespace replace

}  // namespace

// ---- The common part ----

CConfirmDialogBase::CConfirmDialogBase(CKelvadApp& app, wxWindow* parent, int widthUnits,
                                       int heightUnits)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_app(app) {
    dialogs::prepareMessageDialog(*this, widthUnits, heightUnits);
    // The handlers are bound by id, so they can be set before the derived constructor makes the
    // buttons. wxDialog turns Escape and the close box into a wxID_CANCEL click, which therefore
    // ends up in OnCancel as well instead of in wxDialog's own handling.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnYes(); }, wxID_YES);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNo(); }, wxID_NO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
}

// A derived constructor has to call this before it uses GetApplyToAllBox or GetMessageText, which
// return null until then. The base constructor cannot do it itself, as the rectangles differ per
// dialog. The order of creation is also the tab order: Yes, No, Cancel, then the check box.
void CConfirmDialogBase::CreateCommonControls(const SUnitRect& yes, const SUnitRect& no,
                                              const SUnitRect& cancel, const SUnitRect& message,
                                              const SUnitRect& check) {
    m_yes = new wxButton(this, wxID_YES, wxString(), positionOf(*this, yes), sizeOf(*this, yes));
    m_no = new wxButton(this, wxID_NO, wxString(), positionOf(*this, no), sizeOf(*this, no));
    m_cancel = new wxButton(this, wxID_CANCEL, wxString(), positionOf(*this, cancel),
                            sizeOf(*this, cancel));
    m_yes->SetDefault();
    m_message = label(this, kIdMessage, message);
    m_check = new wxCheckBox(this, kIdApplyToAll, wxString(), positionOf(*this, check),
                             sizeOf(*this, check));
    m_yes->SetLabel(toWx(localized(u"Global.Yes", u"&Yes")));
    m_no->SetLabel(toWx(localized(u"Global.No", u"&No")));
    m_cancel->SetLabel(toWx(localized(u"Global.Cancel", u"&Cancel")));
}

void CConfirmDialogBase::PaintIconBackground(wxStaticBitmap& icon) {
    // The mask drops the top byte, and wxColour reads the rest with red in the lowest byte. A skin
    // value of 0xFF0080C0 becomes 0x0080C0, which is red 0xC0, green 0x80 and blue 0. Without a
    // skin colour the background is left alone.
    if (const std::optional<std::uint32_t> colour = skinlookup::controlSkinColour(2)) {
        icon.SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour & 0xFFFFFF)));
    }
}

void CConfirmDialogBase::ApplySkin(std::initializer_list<wxWindow*> excluded) {
    // The exclusions are registered before the skinning pass, so that the pass can already respect
    // them. Both derived constructors call this last, because a control made afterwards would not
    // be reached by it.
    m_app.ExcludeWindowsFromSkin(std::vector<wxWindow*>(excluded));
    dialogs::skinDialogControls(*this);
}

int CConfirmDialogBase::RunQuestion() {
    // The box is set from the flag before every question. This also clears a tick left over from a
    // cancelled one, since OnCancel does not read the box.
    m_check->SetValue(m_applyToAll);
    dialogs::centreDialog(*this);
    const int result = ShowModal();
    // Only 6 and 7 pass through; every other result is stored as 2, for example if the modal loop
    // is ended from elsewhere with wxID_CANCEL. Callers thus have three values to handle after a
    // question, and kAnswerNotAsked can no longer be among them.
    m_answer = result == kAnswerYes || result == kAnswerNo ? result : kAnswerCancel;
    return m_answer;
}

// The flag is stored before the modal loop ends, so it is up to date when RunQuestion returns.
// EndModal needs a running modal loop, so this and the other two handlers are for use only while
// the dialog is shown.
void CConfirmDialogBase::OnYes() {
    m_applyToAll = m_check->GetValue();
    EndModal(kAnswerYes);
}

void CConfirmDialogBase::OnNo() {
    m_applyToAll = m_check->GetValue();
    EndModal(kAnswerNo);
}

void CConfirmDialogBase::OnCancel() {
    EndModal(kAnswerCancel);
}

// ---- Confirm Remove ----

CConfirmRemoveDlg::CConfirmRemoveDlg(CKelvadApp& app, wxWindow* parent)
    : CConfirmDialogBase(app, parent, remove::kWidth, remove::kHeight) {
    groupBox(this, remove::kUpperGroup);
    groupBox(this, remove::kLowerGroup);
    CreateCommonControls(remove::kYes, remove::kNo, remove::kCancel, remove::kMessage,
                         remove::kCheck);
    m_question = label(this, 1114, remove::kQuestion);
    makeBold(m_question);
    m_info = label(this, 1115, remove::kInfo);
    m_icon = iconControl(this, 1117, remove::kIcon);
    m_explanation = label(this, 1116, remove::kExplanation);
    // The skin's mark of a file kept with no data.
    m_marker = new CImageControl(this, wxID_ANY, positionOf(*this, remove::kMarker),
                                 sizeOf(*this, remove::kMarker));
    m_marker->SetImage(dialogs::loadDialogIcon(kKeptEmptyMark));
    PaintIconBackground(*m_icon);
    SetTitle(toWx(expand(app, localized(u"ConfirmRemoveDlg.WindowTitle", u"Confirm Remove"))));
    GetApplyToAllBox()->SetLabel(toWx(
        localized(u"ConfirmRemoveDlg.DontAskAgain",
                  u"Do you want to apply your decision to all files that do not exist anymore?")));
    m_question->SetLabel(toWx(localized(u"ConfirmRemoveDlg.Question",
                                        u"Would you like to remove this file from the project?")));
    m_explanation->SetLabel(toWx(
        localized(u"ConfirmRemoveDlg.Explanation",
                  u"If you do not choose to remove it, a file of length 0 will be used instead.\n"
                  u"It will be marked by this icon.")));
    ApplySkin({m_icon, m_marker});
}

// The raw locator text in item.source is only the fallback. It is shown when there is no engine
// manager or when the manager returns no string for it. A string object that is returned without
// text still replaces it, which leaves the path empty.
std::u16string CConfirmRemoveDlg::MessageText(CKelvadApp& app, const SConfirmItem& item) {
    std::u16string path = item.source;
    if (const vorx::Ref<vorx::IManager>& manager = app.GetEngineManager(); manager) {
        const auto sourceText = app.MakeEngineString(item.source);
        // GetLocalPathText hands over a reference, which adopt takes without adding another, so it
        // is released when local goes out of scope.
        if (const auto local =
                vorx::Ref<vorx::IString>::adopt(manager->GetLocalPathText(sourceText.get()))) {
            path = textOf(local.get());
        }
    }
    std::u16string text = localized(
        u"ConfirmRemoveDlg.FileDoesNotExistsMessage",
        u"The path of '%NONEXISTING_NAME%' referring to\n'%PATH%' does not exist anymore.");
    text = replaceAll(std::move(text), u"%NONEXISTING_NAME%", item.name);
    text = replaceAll(std::move(text), u"%PATH%", path);
    return expand(app, text);
}

// Gives three lines: name, size in bytes and date. The info texts of the replace dialog have no
// name line.
std::u16string CConfirmRemoveDlg::InfoText(CKelvadApp& app, const SConfirmItem& item) {
    return item.name + u"\n" + byteSizeLine(app, item.size) + u"\n" + modifiedLine(item.modified);
}

// Sets only what depends on the item; title, question, explanation and check box label stay from
// the constructor. One dialog can therefore be asked about many items in turn.
void CConfirmRemoveDlg::FillTexts(const SConfirmItem& item) {
    GetMessageText()->SetLabel(toWx(MessageText(App(), item)));
    m_info->SetLabel(toWx(InfoText(App(), item)));
    // The icon is chosen from the name alone, which works although the source no longer exists.
    // The item is treated as a file here, whatever its folder flag says.
    m_icon->SetBitmap(iconOfName(item.name, false, iconPixels(m_icon)));
}

int CConfirmRemoveDlg::Ask(const SConfirmItem& item) {
    FillTexts(item);
    return RunQuestion();
}

// ---- Confirm Replace ----

CConfirmReplaceDlg::CConfirmReplaceDlg(CKelvadApp& app, wxWindow* parent)
    : CConfirmDialogBase(app, parent, replace::kWidth, replace::kHeight) {
    groupBox(this, replace::kUpperGroup);
    groupBox(this, replace::kLowerGroup);
    CreateCommonControls(replace::kYes, replace::kNo, replace::kCancel, replace::kMessage,
                         replace::kCheck);
    m_existingCaption = label(this, 1051, replace::kExistingCaption);
    m_existingInfo = label(this, 1052, replace::kExistingInfo);
    m_existingIcon = iconControl(this, 1055, replace::kExistingIcon);
    m_addedCaption = label(this, 1053, replace::kAddedCaption);
    m_addedInfo = label(this, 1054, replace::kAddedInfo);
    m_addedIcon = iconControl(this, 1056, replace::kAddedIcon);
    makeBold(m_existingCaption);
    makeBold(m_addedCaption);
    PaintIconBackground(*m_existingIcon);
    PaintIconBackground(*m_addedIcon);
    GetApplyToAllBox()->SetLabel(toWx(localized(
        u"ConfirmReplaceDlg.DontAskAgain",
        u"Do you want to apply your decision to all files and folders, that you are adding?")));
    ApplySkin({m_existingIcon, m_addedIcon});
}

// Needs no window, only the name and the two folder flags. The lookups leave %CONTENTTYPE% in
// place, and the application's expansion resolves it at the end.
CConfirmReplaceDlg::STexts CConfirmReplaceDlg::QuestionTexts(CKelvadApp& app,
                                                             const std::u16string& existingName,
                                                             bool existingFolder,
                                                             bool addedFolder) {
    STexts texts;
    texts.title = expand(
        app, localized(u"ConfirmReplaceDlg.WindowTitle", u"Confirm Replace on %CONTENTTYPE%"));
    std::u16string message;
    // An existing file gives the same message for either kind of addition, and only the added
    // caption differs: a folder added over a file reads "Replace file on ..." and "With folder:".
    // For an existing folder the message changes as well, because adding a folder to it is worded
    // as a merge and not as a replacement.
    if (!existingFolder) {
        message = localized(u"ConfirmReplaceDlg.FileExistsMessage",
                            u"A file with the name '%EXISTING_NAME%' already exists on "
                            u"%CONTENTTYPE%");
        texts.existingCaption =
            localized(u"ConfirmReplaceDlg.FileReplaceDesc", u"Replace file on %CONTENTTYPE%:");
        texts.addedCaption = addedFolder
                                 ? localized(u"ConfirmReplaceDlg.FolderWithDesc", u"With folder:")
                                 : localized(u"ConfirmReplaceDlg.FileWithDesc", u"With file:");
    } else if (!addedFolder) {
        message = localized(u"ConfirmReplaceDlg.FolderExistsMessage",
                            u"A folder with the name '%EXISTING_NAME%' already exists on "
                            u"%CONTENTTYPE%");
        texts.existingCaption =
            localized(u"ConfirmReplaceDlg.FolderReplaceDesc", u"Replace folder on %CONTENTTYPE%:");
        texts.addedCaption = localized(u"ConfirmReplaceDlg.FileWithDesc", u"With file:");
    } else {
        message = localized(
            u"ConfirmReplaceDlg.FolderExistsAndFolderIsBeingAddedMessage",
            u"A folder with the name '%EXISTING_NAME%' already exists on %CONTENTTYPE%.\nIf files "
            u"in the existing folder have the same name as files in the folder you are adding, "
            u"they will be replaced.  Do you still want to add the folder?");
        texts.existingCaption = localized(u"ConfirmReplaceDlg.FolderAndFolderReplaceDesc",
                                          u"Existing Folder on %CONTENTTYPE%:");
        texts.addedCaption =
            localized(u"ConfirmReplaceDlg.FolderAndFolderWithDesc", u"Folder you are adding:");
    }
    // The added captions have no placeholder in their English texts and are used as looked up.
    texts.existingCaption = expand(app, texts.existingCaption);
    // The name goes in before the expansion, so a single expand call finishes the message.
    texts.message = expand(app, replaceAll(std::move(message), u"%EXISTING_NAME%", existingName));
    return texts;
}

std::u16string CConfirmReplaceDlg::SourceInfoText(CKelvadApp& app, const SConfirmItem& item) {
    return byteSizeLine(app, item.size) + u"\n" + modifiedLine(item.modified);
}

std::u16string CConfirmReplaceDlg::NodeInfoText(CKelvadApp&, const SConfirmItem& item) {
    // ItemOfNode gives folders a size of 0, which would read as an empty folder, so only the date
    // is shown for them. SourceInfoText makes no such distinction and prints the size for folders
    // too.
    if (item.folder) {
        return modifiedLine(item.modified);
    }
    const std::u16string size =
        replaceAll(localized(u"ConfirmReplaceDlg.SizeInfo2", u"size: %SIZE%"), u"%SIZE%",
                   formatSize(static_cast<std::int64_t>(item.size), 1));
    return size + u"\n" + modifiedLine(item.modified);
}

// A null node gives a default item: no name, size 0, not a folder. AskForNode does not stop there
// and would still show the question, worded for a file. The source field stays empty for nodes, as
// the replace question does not use it.
SConfirmItem CConfirmReplaceDlg::ItemOfNode(vorx::INode* node) {
    SConfirmItem item;
    if (!node) {
        return item;
    }
    const auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
    item.name = textOf(name.get());
    item.folder = static_cast<bool>(vorx::query<vorx::IDirectory>(node, vorx::kIdDirectory));
    // The size is asked of files only, so the folder test has to come first.
    item.size = item.folder ? 0 : node->GetSize();
    // The populator dates a node's last write under this index.
    item.modified = node->GetDate(vorx::kSourceDateWritten);
    return item;
}

int CConfirmReplaceDlg::AskForSource(const SConfirmItem& existing, const SConfirmItem& added) {
    return Run(existing, SourceInfoText(App(), existing), added, SourceInfoText(App(), added));
}

// Both nodes are read into plain items before the dialog opens, so neither node is touched while
// the modal loop runs.
int CConfirmReplaceDlg::AskForNode(vorx::INode* existing, vorx::INode* added) {
    const SConfirmItem old = ItemOfNode(existing);
    const SConfirmItem fresh = ItemOfNode(added);
    return Run(old, NodeInfoText(App(), old), fresh, NodeInfoText(App(), fresh));
}

// Both kinds of replace question meet here. They differ only in their info texts, which the caller
// passes in ready made; captions, message and icons follow from the items. Every text and icon
// that depends on the items is set again each time, so nothing remains from the previous question.
int CConfirmReplaceDlg::Run(const SConfirmItem& existing, const std::u16string& existingInfo,
                            const SConfirmItem& added, const std::u16string& addedInfo) {
    const STexts texts = QuestionTexts(App(), existing.name, existing.folder, added.folder);
    SetTitle(toWx(texts.title));
    GetMessageText()->SetLabel(toWx(texts.message));
    m_existingCaption->SetLabel(toWx(texts.existingCaption));
    m_addedCaption->SetLabel(toWx(texts.addedCaption));
    m_existingInfo->SetLabel(toWx(existingInfo));
    m_addedInfo->SetLabel(toWx(addedInfo));
    m_existingIcon->SetBitmap(
        iconOfName(existing.name, existing.folder, iconPixels(m_existingIcon)));
    m_addedIcon->SetBitmap(iconOfName(added.name, added.folder, iconPixels(m_addedIcon)));
    return RunQuestion();
}

// ---- Deleting entries ----

bool ConfirmDeleteEntries(CKelvadApp& app, int pageId, wxWindow* parent) {
    // The page id is part of the entry name, so each page remembers its own answer: page 3 uses
    // "NeverAskDelete_3".
    const std::u16string entry =
        u"NeverAskDelete_" + vanto::String::fromInt(pageId).toStdU16String();
    // The callback captures entry, parent and app by reference, so it may be called only while
    // this function runs.
    return app.GetSettings().ConfirmRemoveEntries(pageId, [&](const vanto::String& items) {
        // The box words the question itself around the items it names.
        CDontShowAgainDlgSmall dialog(parent, u"General", entry,
                                      localized(u"CConfirmDeleteDlg.Title", u"Confirm Item Delete"),
                                      expand(app, items.toStdU16String()),
                                      kDontShowAgainConfirmDelete);
        CAppSettings::Answer answer;
        answer.yes = dialog.DoModalRemembered(true);
        // The check box can still be read after the modal loop has ended, because the dialog is a
        // local object and its controls live until the callback returns.
        answer.dontAskAgain = dialog.GetCheckBox()->GetValue();
        return answer;
    });
}
