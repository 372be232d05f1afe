#include "vanto/win32/DesktopOpen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/win32/Process.h"

namespace vanto::win32 {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findProgram(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        return isExecutableFile(name) ? name : std::string();
    }
    const char* pathVariable = std::getenv("PATH");
    const std::string folders = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        // An empty entry is the working folder, which is never searched here.
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + "/" + name;
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
        if (end == std::string::npos) {
            return {};
        }
        start = end + 1;
    }
}

std::u16string quoteArgument(std::u16string_view argument) {
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            quoted.append(backslashes * 2 + 1, u'\\');
        } else {
            quoted.append(backslashes, u'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

namespace {

// The started program, null when it cannot be started.
P<CProcess> startProgram(const std::string& program, const String& argument) {
    const std::u16string text = argument.isNull() ? std::u16string() : argument.toStdU16String();
    if (text.find(u'\0') != std::u16string::npos) {
        return nullptr;
    }
    const std::string path = findProgram(program);
    if (path.empty()) {
        return nullptr;
    }
    try {
        const std::u16string quoted = quoteArgument(text);
        return newObject<CProcess>(String::fromUTF8Bytes(path),
                                   String(quoted.data(), static_cast<std::int32_t>(quoted.size())),
                                   String(null), IProcess::kPriorityNormal);
    } catch (const CException&) {
        return nullptr;
    }
}

}  // namespace

bool startProgramWithArgument(const std::string& program, const String& argument) {
    return startProgram(program, argument) != nullptr;
}

std::optional<String> desktopOpenArgument(const IURI& uri) {
    if (isFileScheme(uri)) {
        const String host = uri.getHost();
        if (!host.isEmpty() && !host->equalsIgnoreCase("localhost", 0, -1)) {
            return std::nullopt;
        }
        const String path = uri.getPath();
        if (path.isEmpty() || path->charAt(0) != u'/') {
            return std::nullopt;
        }
        return path;
    }
    if ((uri.isScheme(String("http")) || uri.isScheme(String("https"))) &&
        !uri.getHost().isEmpty()) {
        return uri.toASCIIString();
    }
    return std::nullopt;
}

bool openWithDesktop(const IURI& uri, const std::string& opener) {
    const std::optional<String> argument = desktopOpenArgument(uri);
    if (!argument) {
        return false;
    }
    return startProgramWithArgument(opener, *argument);
}

bool openWithDesktop(const IURI& uri, const std::string& opener,
                     const std::function<void(int exitCode)>& failed) {
    const std::optional<String> argument = desktopOpenArgument(uri);
    if (!argument) {
        return false;
    }
    const P<CProcess> process = startProgram(opener, *argument);
    if (!process) {
        failed(kOpenerNotStarted);
        return false;
    }
    // The opener may end before the listener is in the list, or while it is added: whoever
    // sees the end first reports it.
    const auto reported = std::make_shared<std::atomic<bool>>(false);
    const auto report = [reported, failed](IProcess& ended) {
        const std::int32_t code = ended.getExitCode();
        if (code != 0 && !reported->exchange(true)) {
            failed(code);
        }
    };
    process->exitListeners.add([report](IProcess* ended) { report(*ended); });
    if (process->hasExited()) {
        report(*process);
    }
    return true;
}

}  // namespace vanto::win32
