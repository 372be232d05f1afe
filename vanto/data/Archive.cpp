/*
 * Passes an archive error's message to CException with one fixed title.
 */
#include "vanto/data/Archive.h"

namespace vanto::archive {

CArchiveException::CArchiveException(const String& message)
    : CException(message, String(u"vanto.archive.zip.exception")) {}

}  // namespace vanto::archive
