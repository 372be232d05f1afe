/*
 * Packs a text into a small XML document and brings it to the desktop's notification service, now
 * or at the next login. Show builds the document and reads it back in memory. ShowAfterNextLogon
 * writes it to a file and registers an autostart entry that starts the program with that file;
 * ShowFile then reads, shows and possibly removes it, and ForgetNextLogonStart withdraws the
 * entry. BuildDocument and readMessage have to agree on element and attribute names, since both
 * ways go through them.
 */
#include "kelvad/app/Win10Notification.h"

#include <tinyxml.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/desktop/Notification.h"
#include "vanto/core/String.h"
#include "vanto/win32/DesktopEntries.h"
#include "vanto/win32/OwnFiles.h"
#include "vanto/win32/ProgramResources.h"

namespace {

// Used for writing as well as reading. After a change, files already waiting for the next login
// would no longer be recognised.
constexpr const char* kRoot = "twnotifyfile";
constexpr const char* kSection = "win10notificationssection";
constexpr std::int32_t kIconSize = 32;

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

// A missing element and a missing attribute both read as empty text, so callers can pass the
// result of a failed search directly.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* const value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "";
}

// What a notification file says.
struct SFileMessage {
    std::string programPath;
    std::string appModelId;
    std::string shortcutName;
    std::string text;
    bool deleteFile = false;
};

// The root name, the section and a message element are required; without them there is no result.
// Missing program values are tolerated and leave their fields empty. Only the first message of the
// section is read.
std::optional<SFileMessage> readMessage(const TiXmlDocument& document) {
    const TiXmlElement* const root = document.RootElement();
    if (root == nullptr || root->ValueStr() != kRoot) {
        return std::nullopt;
    }
    const TiXmlElement* const section = root->FirstChildElement(kSection);
    const TiXmlElement* const message =
        section != nullptr ? section->FirstChildElement("message") : nullptr;
    if (message == nullptr) {
        return std::nullopt;
    }
    const TiXmlElement* const values = section->FirstChildElement("appvalues");
    SFileMessage read;
    read.programPath = attribute(values, "path");
    read.appModelId = attribute(values, "appmodelid");
    read.shortcutName = attribute(values, "shortcutname");
    read.text = attribute(message, "text1");
    // Anything but exactly "1", a missing attribute included, keeps the file.
    read.deleteFile = attribute(message, "deleteFile") == "1";
    return read;
}

// The desktop shows the message as the program of the file's values sends it.
bool present(const SFileMessage& message) {
    platform::desktop::SNotification notification;
    // The shortcut name serves both as the sender's name and as the title; the text itself goes
    // into the body.
    notification.appName = message.shortcutName;
    notification.summary = message.shortcutName;
    notification.body = message.text;
    notification.icon = vanto::win32::programIconFile(message.programPath, kIconSize);
    notification.desktopEntry = message.appModelId;
    return platform::desktop::showNotification(notification);
}

}  // namespace

CWin10Notification::CWin10Notification(SPlaces places) : CTWNotify(std::move(places)) {}

CWin10Notification::~CWin10Notification() = default;

bool CWin10Notification::IsSupported() {
    return platform::desktop::queryNotificationServer().has_value();
}

void CWin10Notification::BuildDocument(TiXmlDocument& document, const std::u16string& text,
                                       bool deleteFile) const {
    // TinyXML's InsertEndChild stores a copy, so each element must be complete before it is
    // inserted. That is why the tree is joined from the inside out: message into section, section
    // into root, root into document.
    TiXmlElement root(kRoot);
    TiXmlElement section(kSection);
    WriteAppValues(section);
    TiXmlElement message("message");
    message.SetAttribute("text1", utf8(text));
    message.SetAttribute("templateid", kTemplateId);
    message.SetAttribute("deleteFile", deleteFile ? 1 : 0);
    section.InsertEndChild(message);
    root.InsertEndChild(section);
    document.InsertEndChild(root);
}

bool CWin10Notification::BuildFile(std::u16string& path, const std::u16string& text,
                                   bool deleteFile) {
    path.clear();
    try {
        TiXmlDocument document;
        BuildDocument(document, text, deleteFile);
        path = WriteTempFile(document, deleteFile);
    } catch (const std::exception&) {
        // An exception may come after the path was set; clearing it keeps the rule that a
        // non-empty path means a written file, on which the return value rests.
        path.clear();
    }
    return !path.empty();
}

bool CWin10Notification::Show(const std::u16string& text) {
    if (!IsSupported()) {
        return true;
    }
    // The desktop's service is reached from this process: the document goes to it directly,
    // with no file for another program to read.
    try {
        TiXmlDocument document;
        // No file exists on this way, so there is nothing to delete after showing.
        BuildDocument(document, text, false);
        // Reading the document back sends the message through the same field mapping as ShowFile,
        // so both ways look alike on the desktop.
        const std::optional<SFileMessage> message = readMessage(document);
        return message && present(*message);
    } catch (const std::exception&) {
        return false;
    }
}

bool CWin10Notification::ShowFile(const std::u16string& path) {
    if (!IsSupported()) {
        return true;
    }
    const std::string file = utf8(path);
    std::string content;
    if (vanto::win32::readOwnFile(file, content) != vanto::win32::EOwnFileRead::kRead) {
        return false;
    }
    TiXmlDocument document;
    // The encoding is given explicitly because the texts were written as UTF-8.
    document.Parse(content.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // After a parse error the partly built tree is not examined. A file rejected here stays on
    // disk, because its wish to be deleted could not be read.
    const std::optional<SFileMessage> message =
        document.Error() ? std::nullopt : readMessage(document);
    if (!message) {
        return false;
    }
    const bool shown = present(*message);
    // The file goes even when the service did not take the message, so a one-time message is not
    // tried again. A failed removal does not change the result.
    if (message->deleteFile) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return shown;
}

// Both the writing of the entry and the search in ForgetNextLogonStart use this line, so the same
// program and file must give the same text each time.
std::string CWin10Notification::NextLogonExecLine(const std::u16string& path) const {
    return vanto::win32::desktopExecLine({utf8(GetAppPath()), "-notify", utf8(path)});
}

std::string CWin10Notification::NextLogonEntry(const std::u16string& path) const {
    // Without a shortcut name the entry's own id stands in, so that the Name key is not empty.
    const std::string name =
        GetShortcutName().empty() ? std::string(kNextLogonEntryId) : utf8(GetShortcutName());
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           vanto::win32::desktopEntryString(name) +
           "\n"
           "Exec=" +
           NextLogonExecLine(path) +
           "\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

bool CWin10Notification::ShowAfterNextLogon(const std::u16string& text) {
    if (!IsSupported()) {
        return true;
    }
    std::u16string path;
    // The file is written before the program path is checked, so it may already exist when that
    // path turns out empty. An entry without a program could start nothing, so the file is removed
    // again.
    if (!BuildFile(path, text, true) || GetAppPath().empty()) {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove(utf8(path), ignored);
        }
        return false;
    }
    // Written last, so the entry cannot point to a file that was not written. If it fails, nothing
    // would ever open the file, hence the removal.
    if (!vanto::win32::writeUserAutostartEntry(kNextLogonEntryId, NextLogonEntry(path))) {
        std::error_code ignored;
        std::filesystem::remove(utf8(path), ignored);
        return false;
    }
    return true;
}

// Compares before removing, because a later registration may have put another file under the same
// id; that one stays and the answer is true. The notification file itself is not touched.
bool CWin10Notification::ForgetNextLogonStart(const std::u16string& path) {
    const std::optional<std::string> entry =
        vanto::win32::readUserAutostartEntry(kNextLogonEntryId);
    // The line breaks on both sides make the whole Exec line match, so a command that merely
    // begins with the same text is not taken for this one.
    if (!entry || entry->find("\nExec=" + NextLogonExecLine(path) + "\n") == std::string::npos) {
        return true;
    }
    return vanto::win32::removeUserAutostartEntry(kNextLogonEntryId);
}

std::u16string CWin10Notification::ReplaceAll(std::u16string text, const std::u16string& find,
                                              const std::u16string& replacement) {
    // An empty find would match at every position and the loop below would not end.
    if (find.empty()) {
        return text;
    }
    // The search goes on behind the inserted text: replacing "a" by "aa" in "ba" gives "baa" and
    // stops, where searching from the same place would find the new "a" again and again.
    for (std::size_t at = text.find(find); at != std::u16string::npos;
         at = text.find(find, at + replacement.size())) {
        text.replace(at, find.size(), replacement);
    }
    return text;
}
