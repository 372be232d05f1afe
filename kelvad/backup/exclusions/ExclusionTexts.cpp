/*
 * Lends the exclusion dialogs the application's shared text, message and icon services. An icon
 * takes two steps: the file name gives an index in the system image list, and the name held at
 * that index is looked up in the shell views' icon cache, whose index is the one the lists use.
 */
#include "kelvad/backup/exclusions/ExclusionTexts.h"

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/enginetexts/NodeShellInfo.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/support/AppServices.h"
#include "vanto/win32/SystemImageList.h"
#include "wxutil/WxText.h"

namespace exclusions {

wxString text(const char16_t* key, const char16_t* english) {
    return wxutil::lookupWxText(key, english);
}

std::u16string localizedText(const char16_t* key, const char16_t* english) {
    return dialogs::localized(key, english);
}

wxString toWx(const std::u16string& text) {
    return dialogs::toWx(text);
}

std::u16string fromWx(const wxString& text) {
    return dialogs::fromWx(text);
}

int showMessage(const std::u16string& message, unsigned style) {
    IAppServices* const app = getAppServices();
    // 7 is Win32's No, so without an application a question counts as refused and a caller that
    // tests for kAnswerYes changes nothing.
    return app != nullptr ? app->ShowMessageNoCaption(message, style) : 7;
}

int fileNameIconIndex(const std::u16string& fileName) {
    SShellFileInfo info;
    nameShellFileInfo(fileName, false, info, kShellInfoIconIndex);
    return systemIconIndex(info.iconIndex);
}

int systemIconIndex(std::int32_t systemIndex) {
    const vanto::String name = vanto::win32::CSystemImageList::get().nameAt(systemIndex);
    return CShellIconCache::Get().IndexOf(name.isNull() ? std::string() : name.toStdString(),
                                          false);
}

}  // namespace exclusions
