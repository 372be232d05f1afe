#pragma once
// Reading the sections of the current skin's skin.xml that describe the painted buttons and
// panels: the skin's folder that their image paths are relative to, the document itself, and
// the small attribute forms the sections use. Names are case-sensitive. GUI thread.

#include <cstdint>

#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/String.h"

class TiXmlDocument;
class TiXmlElement;

// The current skin's folder with a trailing "/" (empty without a controls host).
vanto::String paintedSkinFolder();
// Loads the current skin's "skin.xml"; false when there is none or it does not parse.
bool loadCurrentSkinDocument(TiXmlDocument& document);

// "right" gives 1, "left" 0 (compared after lower-casing); anything else, and a missing
// attribute, the fallback.
std::int32_t readIconPosition(const TiXmlElement& element, std::int32_t fallback);
// The "left", "top", "right", "bottom" of the named child (0 each; all 0 without the child).
SSkinMargins readMarginsElement(const TiXmlElement& parent, const char* name);
// The attribute as a decimal number when it parses, else the value as it was.
void readDoubleAttribute(const TiXmlElement& element, const char* name, double& value);
// "#RRGGBB" of a colour 0x00BBGGRR.
std::string colourText(std::uint32_t colour);
