#include "vanto/win32/HelpManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/win32/Process.h"

namespace vanto {

void TGlobalObjectCreator<IHelpManager>::create(P<IHelpManager>& out) {
    out = newObject<win32::CHelpManager>();
}

namespace win32 {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The program of that name in the folders of PATH (a name with "/" is a path); empty when
// there is none. The working folder is never searched.
std::string programPath(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return isExecutableFile(name) ? name : std::string();
    }
    const char* variable = std::getenv("PATH");
    const std::string folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/' && isExecutableFile(folder + "/" + name)) {
            return folder + "/" + name;
        }
        start = end + 1;
    }
    return {};
}

// The argument text that the process's argument splitting gives back as exactly this one
// argument: quoted, a quote escaped and the backslashes before it doubled.
std::u16string quotedArgument(std::u16string_view argument) {
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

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
    const std::size_t dot = folder.rfind('.');
    const std::size_t slash = folder.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        folder.erase(dot);
    }
    return String::fromUTF8Bytes(folder + "/");
}

String CChmHelp::getTopicAddress(const String& topic) {
    const String folder = getPagesFolder();
    if (folder.isNull() || !isFolder(folder.toStdString())) {
        return String(null);
    }
    const std::string page = pageOfTopic(topic).toStdString();
    const std::size_t hash = page.find('#');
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
    const std::string program = programPath(m_opener);
    if (address.isNull() || program.empty()) {
        return;
    }
    const std::u16string argument = quotedArgument(address.toStdU16String());
    try {
        newObject<CProcess>(String::fromUTF8Bytes(program),
                            String(argument.data(), static_cast<std::int32_t>(argument.size())),
                            String(null), IProcess::kPriorityNormal);
    } catch (const CException&) {
        // Help that cannot be shown is not an error of the program.
    }
}

P<IHelp> CHelpManager::createHelp(const IURI& uri) {
    if (!uri.hasExtension() || uri.getExtension().toLowerCase().toStdString() != ".chm") {
        return nullptr;
    }
    return newObject<CChmHelp>(uri);
}

}  // namespace win32
}  // namespace vanto
