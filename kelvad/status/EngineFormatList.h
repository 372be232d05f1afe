#pragma once
// The engine's image file formats as the file dialogs' filter builder reads them, and the texts
// of one format.

#include <optional>
#include <string>
#include <vector>

#include "kelvad/filedialog/FileTypes.h"
#include "vorx/Interface.h"

namespace vorx {
class IEnum;
class IFileFormat;
class IString;
}  // namespace vorx

namespace engineformats {

// The text of an engine string whose reference the caller hands over (none: empty).
std::u16string adoptText(vorx::IString* text);
// The extensions the format lists, in its order.
std::vector<std::u16string> extensionsOf(vorx::IFileFormat& format);

}  // namespace engineformats

// One enumeration of the engine's formats, read from the first to the last; Rewind starts it
// again. No enumeration: no formats.
class CEngineFormatList : public kelvat::IEngineFileFormats {
public:
    explicit CEngineFormatList(vorx::Ref<vorx::IEnum> formats);

    std::optional<kelvat::SEngineFileFormat> Next() override;
    void Rewind();

private:
    vorx::Ref<vorx::IEnum> m_formats;
};
