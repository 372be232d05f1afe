#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::gui {

// A font: face, size (in the framework's font-size unit), style bits and the vertical metrics
// in pixels that layout and text drawing need. Immutable; any thread may read it.
class IFont : public virtual IBase {
public:
    // Style bits.
    static constexpr std::int32_t kBold = 1;
    static constexpr std::int32_t kItalic = 2;
    static constexpr std::int32_t kUnderline = 4;
    static constexpr std::int32_t kStrikeOut = 8;
    // Anti-aliasing: on, off, or the system's default.
    static constexpr std::int32_t kAntialiasOn = 1;
    static constexpr std::int32_t kAntialiasOff = 0;
    static constexpr std::int32_t kAntialiasDefault = -1;

    virtual String getName() const = 0;
    virtual std::int32_t getStyle() const = 0;
    virtual std::int32_t getAntialiasing() const = 0;
    virtual std::int32_t getSize() const = 0;
    virtual std::int32_t getAscent() const = 0;
    virtual std::int32_t getDescent() const = 0;
    virtual std::int32_t getExternalLeading() const = 0;
    // A new font like this one with another size and style; -1 keeps this font's. The two
    // further values are reserved.
    virtual P<IFont> deriveFont(std::int32_t size, std::int32_t style, std::int32_t reserved1,
                                std::int32_t reserved2) const = 0;
};

// Makes fonts and tells which faces are installed. The process-wide factory is reached with
// getFontFactory; the GUI back end registers its creator at start-up.
class IFontFactory : public virtual IBase {
public:
    // The two further values are reserved. Raises CError when the font cannot be made.
    virtual P<IFont> createFont(const String& face, std::int32_t size, std::int32_t style,
                                std::int32_t antialiasing, std::int32_t reserved1,
                                std::int32_t reserved2) = 0;
    virtual bool isFontAvailable(const String& face) = 0;
};

// The creator of the process-wide font factory, set once by the GUI back end before the
// first getFontFactory.
using FontFactoryCreator = void (*)(P<IFontFactory>& out);
void setFontFactoryCreator(FontFactoryCreator creator);

// The process-wide font factory, made on first use by the creator registered. Raises CError
// when no creator is registered.
P<IFontFactory>& getFontFactory();

}  // namespace vanto::gui

namespace vanto {
template <>
struct TGlobalObjectCreator<gui::IFontFactory> {
    static void create(P<gui::IFontFactory>& out);
};
}  // namespace vanto
