#pragma once

#include <cstdint>
#include <string>

#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"

class TiXmlDocument;
class TiXmlElement;

// Small readers of the skin descriptions of the main program (TinyXML; names are
// case-sensitive; texts are UTF-8).

// Whether loading failed on the document's syntax rather than on opening the file.
bool isParseError(const TiXmlDocument& document);
// "XML Parse Error, line %LINE%." (row + 1, "?" when unknown); with a document path
// "XML Parse Error, document %DOC%, line %LINE%.".
std::u16string parseErrorText(const TiXmlDocument& document, const std::string* path);

// The attribute as text (empty when missing).
vanto::String textAttribute(const TiXmlElement& element, const char* name);
// The attribute as an integer; the default when it is missing or not a number.
int intAttribute(const TiXmlElement& element, const char* name, int fallback);
// "true", "yes", "1" / "false", "no", "0" ignoring case; anything else is the default.
bool boolAttribute(const TiXmlElement& element, const char* name, bool fallback);
// The integer "r", "g", "b" (0 each) and "a" (255) of a colour element, as 0xAABBGGRR.
std::uint32_t readColourElement(const TiXmlElement& element);

// The colour of an attribute "#RRGGBB" (or of the default text when the attribute is missing or
// empty) as 0x00BBGGRR; black (0) when it does not parse.
std::uint32_t readSkinColorAttribute(const TiXmlElement& element, const char* attribute,
                                     const char* defaultText);
// Reads the named child's "name", "size", "color", "bold", "italic" and "underline" into the
// values; a missing child changes nothing. The colour is always set when the child exists;
// a style becomes true exactly for the text "true".
void readSkinFontElement(const TiXmlElement& parent, const char* name, vanto::String& face,
                         std::int32_t& size, std::uint32_t& colour, bool& bold, bool& italic,
                         bool& underline, const char* defaultColour);
// readSkinFontElement over the defaults, then the font of that face, size and style.
vanto::P<vanto::gui::IFont> createSkinFont(const TiXmlElement& parent, const char* name,
                                           const vanto::String& face, std::int32_t size,
                                           std::uint32_t& colour, bool bold, bool italic,
                                           bool underline, const char* defaultColour);
// The image of the named child's "file" "uri" below the folder; null when any of them is
// missing. margins, when given, take the child's "scalemargins" when it has one.
vanto::P<vanto::gui::IImage> loadSkinImageElement(const TiXmlElement& parent, const char* name,
                                                  const vanto::String& folder,
                                                  SSkinMargins* margins);
// The element's "version" attribute, else the largest "value" of its "version" children; the
// default without an element or without any version that parses (a description of version 15
// stays 15).
int readSkinVersion(const TiXmlElement* element, int fallback);
