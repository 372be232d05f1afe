#include "sync/FolderSync/RebaseUri.h"

#include "vanto/win32/UriRebase.h"

namespace FolderSync {

namespace {

bool isAbsoluteFolderUri(const vanto::IURI* uri) {
    return uri && !uri->isEmpty() && !uri->isRelative() && uri->isFolder();
}

}  // namespace

vanto::P<vanto::IURI> rebaseUri(vanto::IURI* uri, vanto::IURI* oldRoot, vanto::IURI* newRoot) {
    if (!uri || !isAbsoluteFolderUri(oldRoot) || !isAbsoluteFolderUri(newRoot)) {
        return nullptr;
    }
    return vanto::win32::rebaseUri(*uri, oldRoot, *newRoot);
}

}  // namespace FolderSync
