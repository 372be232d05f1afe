/*
 * Shows a topic of a ".chm" manual by opening an HTML page from a folder beside the help file.
 * showTopic gets the address from getTopicAddress, which joins the results of getPagesFolder and
 * pageOfTopic, and hands it to the opener program. A null text at any of these steps means there
 * is nothing to show, and showTopic then returns quietly.
 */
#include "vanto/win32/HelpManager.h"

#include <sys/stat.h>

#include <utility>

#include "vanto/core/Pathes.h"
#include "vanto/win32/DesktopOpen.h"

namespace vanto {

void TGlobalObjectCreator<IHelpManager>::create(P<IHelpManager>& out) {
    out = newObject<win32::CHelpManager>();
}

namespace win32 {
namespace {

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

CChmHelp::CChmHelp(const IURI& uri, std::string opener)
    : m_uri(uri.clone()), m_opener(std::move(opener)) {}

String CChmHelp::pageOfTopic(const String& topic) {
    if (topic.isNull()) {
        return String("index.htm");
    }
    std::u16string page = topic.toStdU16String();
    // The replacement runs over the anchor as well: "a.b#c.d" becomes "a_b.htm#c_d".
    for (char16_t& c : page) {
        if (c == u'.' || c == u'/') {
            c = u'_';
        }
    }
    const std::size_t anchor = page.find(u'#');
    page.insert(anchor == std::u16string::npos ? page.size() : anchor, u".htm");
    return String(page.data(), static_cast<std::int32_t>(page.size()));
}

String CChmHelp::getPagesFolder() {
    const String path = globalObject<IPathes>()->uriToPath(*m_uri, false);
    if (path.isNull() || path.isEmpty()) {
        return String(null);
    }
    std::string folder = path.toStdString();
    // Only a dot after the last slash starts an extension: "/doc/app.chm" gives "/doc/app/", while
    // "/help.d/manual" keeps its dot and gives "/help.d/manual/".
    const std::size_t dot = folder.rfind('.');
    const std::size_t slash = folder.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        folder.erase(dot);
    }
    return String::fromUTF8Bytes(folder + "/");
}

String CChmHelp::getTopicAddress(const String& topic) {
    const String folder = getPagesFolder();
    // Only the folder is checked. A page missing from it still gets an address, and the opener
    // deals with that.
    if (folder.isNull() || !isFolder(folder.toStdString())) {
        return String(null);
    }
    const std::string page = pageOfTopic(topic).toStdString();
    const std::size_t hash = page.find('#');
    // The anchor is split off before the conversion, because in a path "#" would be part of the
    // file name; it is appended to the finished URI.
    const std::string file = page.substr(0, hash);
    const P<IURI> uri =
        globalObject<IPathes>()->pathToUri(String::fromUTF8Bytes(folder.toStdString() + file));
    if (!uri) {
        return String(null);
    }
    std::string address = uri->toString().toStdString();
    if (hash != std::string::npos) {
        address += page.substr(hash);
    }
    return String::fromUTF8Bytes(address);
}

void CChmHelp::showTopic(const String& topic) {
    const String address = getTopicAddress(topic);
    if (address.isNull()) {
        return;
    }
    // Help that cannot be shown is not an error of the program: a failure is not raised.
    startProgramWithArgument(m_opener, address);
}

P<IHelp> CHelpManager::createHelp(const IURI& uri) {
    if (!uri.hasExtension() || uri.getExtension().toLowerCase().toStdString() != ".chm") {
        return nullptr;
    }
    return newObject<CChmHelp>(uri);
}

}  // namespace win32
}  // namespace vanto
