#pragma once

#include "filetag/FileTag.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"

namespace filetag {

// Picks the tag class of an audio file by its extension (ignoring case) and opens it: the only
// way callers obtain tag objects. One process-wide object (vanto::globalObject), without state;
// any thread may call it.
class CFileTagFactory : public vanto::CObject {
public:
    // A new, open tag; null for an extension that selects no class. Errors of opening (a WAVE
    // file that is missing or no RIFF/WAVE file) pass to the caller.
    P<IFileTag> createFileTag(const P<vanto::IURI>& uri);
    // Whether the cover editor reads tags of the file (APE files are not among them).
    bool isSupported(const P<vanto::IURI>& uri);
};

}  // namespace filetag

template <>
struct vanto::TGlobalObjectCreator<filetag::CFileTagFactory> {
    static void create(P<filetag::CFileTagFactory>& out);
};
