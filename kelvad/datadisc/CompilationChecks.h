#pragma once
// Checks that the compilation pages of the jobs with a reserve of their own (the autostart disc,
// the encrypted disc) share: the disc types their compilation is measured against, whether it
// fits on the target (the user told which way it does not), and the plain data-disc project's
// name their refusals point to. GUI thread; raises nothing.

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

class CKelvadApp;

namespace datadisc {

// Every type the engine writes for an image job (which may run without any recorder), else
// the types the recorders write.
void measuredDiscTypes(CKelvadApp& app, std::vector<std::int32_t>& types);

// With a drive chosen: whether the size fits into the inserted medium's free space. Without
// one: whether it fits on the largest of the disc types (asked only then). When it does not,
// the user is told so.
bool fitsOnTargetOrTell(CKelvadApp& app, std::int64_t size,
                        const std::function<void(std::vector<std::int32_t>&)>& discTypes);

// The plain data-disc project by its menu command, quoted and without its accelerator mark.
wxString dataDiscProjectName(CKelvadApp& app);

}  // namespace datadisc
