/*
 * Derives an object's final URI and its snapshot from the subclass's getUri() and facts().
 */
#include "bckprj/FilesystemObject.h"

#include "bckprj/Paths.h"

namespace bckprj {

vanto::P<IURI> CFactsObject::getFinalUri() const {
    return finalUri(*getUri());
}

vanto::P<CFilesystemObject> CFactsObject::createSnapshot() const {
    return makeObject<CFilesystemObject>(getUri(), facts());
}

}  // namespace bckprj
