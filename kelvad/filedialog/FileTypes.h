#pragma once
// The filter texts of the file dialogs and the file types they are made of. A filter text is
// a "|" separated list of pairs, a description and its patterns ("*" and an extension with its
// dot, several joined by ";"), ended by an empty field: "ISO Files|*.iso|All Files|*.*||".
// Functions without state, any thread; the builders look texts up in the current language.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "vanto/core/String.h"

namespace kelvat {

// A framework text of UTF-16 units.
vanto::String toText(const std::u16string& units);
// The text of the key in the current language, the English text when it has none.
vanto::String localized(const char16_t* key, const char16_t* english);

// One filter of a tree-and-list dialog: the name shown and the extensions with their dot
// (".iso"; ".*" for the pattern "*.*").
struct SFilterEntry {
    vanto::String name;
    std::vector<vanto::String> extensions;
};

// A file type that a caller offers: its description and extensions with their dot.
struct SFileType {
    vanto::String description;
    std::vector<vanto::String> extensions;
};

// One file format of the disc-writing engine: its identifier ("fileformat.discimage.iso"),
// its name and its extensions with their dot.
struct SEngineFileFormat {
    vanto::String identifier;
    vanto::String name;
    std::vector<vanto::String> extensions;
};

// The engine's formats, read once from the first to the last.
class IEngineFileFormats {
public:
    virtual ~IEngineFileFormats() = default;
    // The next format; none after the last.
    virtual std::optional<SEngineFileFormat> Next() = 0;
};

// The filters of a filter text in the order a dialog gets them: the filter holding the
// default extension (compared without regard to case; the last such filter when several do)
// first, then the others in the order of the text. Descriptions lose their first "(*.…)" or
// "(.…)" list and their outer spaces; a filter of at most two extensions shows them again in
// brackets ("ISO Files (.iso)"). Empty fields and patterns are skipped, a pattern starting
// with "." gets its "*", and a last description without patterns is dropped.
std::vector<SFilterEntry> filterEntries(const vanto::String& defaultExtension,
                                        const vanto::String& filterText);

// Hands the filters of the text to the dialog, one AddFilter each, in filterEntries' order.
// The caller clears the dialog's filters first.
void addFilters(const vanto::String& defaultExtension, const vanto::String& filterText,
                IFileDialogEx& sink);

// The filter text of the engine's formats: per format its name and "Files" (four formats of
// the suite's own have their own descriptions) with its patterns, then "All Files" "*.*".
// With allFormatsFirst a first filter under the label holds the patterns of every format.
vanto::String buildFormatFilter(IEngineFileFormats& formats, bool allFormatsFirst,
                                const vanto::String& allFormatsLabel);

// The filter text of the file types in order; "|" for none.
vanto::String buildFileTypeFilter(const std::vector<SFileType>& types);

// The place (from 0) of the first format with the extension (with its dot, compared without
// regard to case); -1 when none has it.
int findFormatIndex(IEngineFileFormats& formats, const vanto::String& extension);

}  // namespace kelvat
