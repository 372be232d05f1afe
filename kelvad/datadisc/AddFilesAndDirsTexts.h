#pragma once
// Small helpers of the compilation page: its localised texts, the placeholder expansion, the
// volume label, the drive text of the selected drive, the order of the content list's rows
// and the engine objects an add hands to the populator.

#include <string>
#include <vector>

#include <wx/string.h>

#include "kelvad/datadisc/ChangedName.h"
#include "vorx/Drive.h"
#include "vorx/FileSystem.h"
#include "vorx/Populate.h"
#include "wxutil/WxText.h"

class CKelvadApp;
class wxWindow;

namespace datadisc {

// The text of the key with its English default.
wxString localized(const char16_t* key, const char16_t* english);
std::u16string localized16(const char16_t* key, const char16_t* english);
// The text with the application's placeholders replaced.
wxString expanded(CKelvadApp& app, const wxString& text);
wxString toWx(const std::u16string& text);
std::u16string fromWx(const wxString& text);
// "Files and Folders|*.*||", localised.
std::u16string allFilesFilter();
std::u16string volumeLabel(vorx::IVolume& volume);
// The drive text of a drive's information record (empty when it has none).
std::u16string driveTextOf(vorx::IDrive& drive);
// The populate object of the application as the populator's translator (none allowed).
vorx::Ref<vorx::ILocatorTranslator> translatorOf(vorx::IInterface* settings);
// Puts a copy of a removed file back into the folder.
void reattach(vorx::IDirectory* folder, vorx::INode* file);
// A new label makes the toolkit measure and lay out the window again and repaint what lies
// below it: the size display asks for its labels twice a second while adding, mostly with
// the text they already show, so only a changed label is handed on.
void setLabelIfChanged(wxWindow& window, const wxString& label);
// The same for a move to where the window already stands.
void moveIfMoved(wxWindow& window, int x, int y);

}  // namespace datadisc

class wxIcon;

namespace datadisc {

// The skin's image of the name (the current skin, else the default skin) as an icon; an
// empty icon when neither has it.
wxIcon skinIcon(CKelvadApp& app, const std::u16string& name);

}  // namespace datadisc

namespace datadisc {

// "Could not read file'<path>'".
wxString couldNotRead(const std::u16string& path);
// The report of files a conversion could not read: none, one, or at most five names and,
// when more came, "(...)" and the last; the unexpected-error text when an error ended the add
// and no name is known. Empty when there is nothing to say.
wxString unreadableReport(const std::vector<std::u16string>& names, bool error);
// The question listing the files that cannot be read: the first ten, then "...".
wxString missingFilesQuestion(const std::vector<std::u16string>& names);

// The question listing the names the file systems change ("path -> shown (tree)"), the first
// thirty, then how many more; Yes writes them so, No stays to rename or choose UDF.
wxString changedNamesQuestion(const std::vector<SChangedName>& names);

}  // namespace datadisc

namespace datadisc {

// The image question of a compilation of one image file (remembered in General/
// "HandleBurnIso"); true to burn the image's contents instead.
bool askBurnImage(CKelvadApp& app);
// The path shortened to 550 pixels of the default GUI font.
std::u16string compactForDisplay(const std::u16string& path);

}  // namespace datadisc

namespace datadisc {

// The help topic of the page for the project type ("#500" for a data disc); empty for the
// types without one.
wxString helpTopicOf(std::int32_t type);

}  // namespace datadisc
