#pragma once

#include <functional>
#include <string_view>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Puts new content in a file's place in one step, so that the file always holds either its
// old or its new content, also when the process dies while it writes.
class IFileReplacer : public virtual IBase {
public:
    // A new empty file in the folder of the target's file, with the target's permissions when
    // it exists; null for a URI that the replacer does not handle (no local file).
    virtual P<IURI> createSibling(const IURI& target) = 0;
    // Syncs the sibling to disk and moves it over the target's file in one step.
    virtual void replace(const IURI& sibling, const IURI& target) = 0;
    // Removes a sibling that is not needed any more; failures are ignored.
    virtual void discard(const IURI& sibling) = 0;
};

// Supplied by the system layer.
template <>
struct TGlobalObjectCreator<IFileReplacer> {
    static void create(P<IFileReplacer>& out);
};

// Writes a file's whole content through the stream manager. A local file gets the content
// through a sibling that is flushed, closed and then moved over it; a URI that has no local
// file is written in place (created anew).
void replaceFileContent(const IURI& uri, const std::function<void(IOutStream&)>& write);
// The same with the whole content given as bytes.
void replaceFileContent(const IURI& uri, std::string_view bytes);

}  // namespace vanto
