#pragma once

#include <cstdint>
#include <map>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace common::skin {

// A value in "skin.xml" that cannot be read (a colour that is not "#RRGGBB"). Keeps the file,
// the line (-1 when unknown) and the reason; the message names all three.
class CSkinFileError : public vanto::CParseError {
public:
    CSkinFileError(const vanto::String& file, std::int32_t line, const vanto::String& reason);

    vanto::String getFile() const { return m_file; }
    std::int32_t getLine() const { return m_line; }
    vanto::String getReason() const { return m_reason; }

private:
    vanto::String m_file;
    std::int32_t m_line;
    vanto::String m_reason;
};

// The skin of one folder: its "skin.xml" read into four tables by the constructor, answered
// from them afterwards and never changed. Within one kind the last element of a name wins.
// Made on the heap, held in vanto::P; read on the GUI thread only, no lock.
//
// The constructor raises vanto::CParseError for a "skin.xml" that is not well-formed
// XML (its message names file and line), CSkinFileError for a bad colour value, and the
// stream errors of a missing file. The lookups raise vanto::CException for an identifier
// outside its set and for a name the file does not define; getFont falls back to
// "FormDefault" and then to the empty font, and never fails for a valid identifier.
class CBaseSkinProvider : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    explicit CBaseSkinProvider(const vanto::IURI& folder);

    std::uint32_t getColor(vanto::gui::EColor color) override;
    vanto::gui::SSkinImage getImage(vanto::gui::EImage image) override;
    std::int32_t getSize(vanto::gui::ESize size) override;
    vanto::gui::SSkinFont getFont(vanto::gui::EFont font) override;
    vanto::P<vanto::IURI> openResource(const vanto::String& folder,
                                       const vanto::String& fileName) override;

    vanto::P<vanto::IURI> getFolder() const { return m_folder; }

    // The four margins of a "scalemargins" text: blanks removed, split at ",", empty pieces
    // dropped; exactly four pieces give their numbers (0 for a piece that is no number), any
    // other count gives four zeros.
    static std::array<std::int32_t, 4> parseScaleMargins(const vanto::String& text);

private:
    void read();

    vanto::P<vanto::IURI> m_folder;
    std::map<vanto::String, std::uint32_t> m_colors;
    std::map<vanto::String, std::int32_t> m_sizes;
    std::map<vanto::String, vanto::gui::SSkinImage> m_images;
    std::map<vanto::String, vanto::gui::SSkinFont> m_fonts;
};

// A new provider over the folder, as the chain makes one per folder.
vanto::P<vanto::gui::IBaseSkinProvider> newBaseSkinProvider(const vanto::IURI& folder);

}  // namespace common::skin
