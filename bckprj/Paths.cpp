#include "bckprj/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "bckprj/Errors.h"

namespace bckprj {

namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kLocalHost = "//localhost/";

}  // namespace

std::string pathFromUriText(std::string_view text) {
    if (!text.starts_with(kFileScheme)) {
        return std::string(text);
    }
    text.remove_prefix(kFileScheme.size());
    if (text.starts_with("///")) {
        text.remove_prefix(2);
    } else if (text.starts_with(kLocalHost)) {
        text.remove_prefix(kLocalHost.size() - 1);
    }
    return std::string(text);
}

std::string pathFromUri(const IURI& uri) {
    return pathFromUriText(uri.toString());
}

vanto::P<IURI> uriFromPath(std::string_view path) {
    std::string text(kFileScheme);
    if (path.starts_with('/') && !path.starts_with("//")) {
        text += "//";
    }
    text += path;
    return createUri(text);
}

vanto::P<IURI> finalUri(const IURI& uri) {
    const std::string path = pathFromUri(uri);
    const int handle = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (handle < 0) {
        return vanto::P<IURI>(const_cast<IURI*>(&uri));
    }
    ::close(handle);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        raiseFilesystemError(&uri);
    }
    std::string finalPath(real.get());
    if (path.ends_with('/') && !finalPath.ends_with('/')) {
        finalPath += '/';
    }
    return uriFromPath(finalPath);
}

}  // namespace bckprj
