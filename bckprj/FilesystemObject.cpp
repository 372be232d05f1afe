#include "bckprj/FilesystemObject.h"

namespace bckprj {

vanto::P<CFilesystemObject> CFactsObject::createSnapshot() const {
    return makeObject<CFilesystemObject>(getUri(), facts());
}

}  // namespace bckprj
