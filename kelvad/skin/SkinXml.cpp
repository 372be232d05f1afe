/*
 * Turns TinyXML elements of skin descriptions into the program's values: texts, numbers, colours,
 * fonts, images and versions. Missing or unreadable input ends in a fallback, an empty text, a
 * null image or a zero colour rather than an error, so one bad attribute costs that value alone.
 * The attribute readers at the top serve the colour, font and image readers below them. A font
 * runs from the caller's defaults, over the child element, to the font factory.
 */
#include "kelvad/skin/SkinXml.h"

#include <algorithm>

#include <tinyxml.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/Color.h"

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes above 0x7F would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::u16string rowText(const TiXmlDocument& document) {
    return document.ErrorRow() > 0
               ? vanto::String::fromUTF8Bytes(std::to_string(document.ErrorRow() + 1))
                     .toStdU16String()
               : std::u16string(u"?");
}

}  // namespace

bool isParseError(const TiXmlDocument& document) {
    // A file that cannot be opened also sets Error(), so the error id has to tell the two cases
    // apart.
    return document.Error() && document.ErrorId() != TiXmlBase::TIXML_ERROR_OPENING_FILE;
}

std::u16string parseErrorText(const TiXmlDocument& document, const std::string* path) {
    if (path == nullptr) {
        return u"XML Parse Error, line " + rowText(document) + u".";
    }
    return u"XML Parse Error, document " + vanto::String::fromUTF8Bytes(*path).toStdU16String() +
           u", line " + rowText(document) + u".";
}

vanto::String textAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    // A missing and an empty attribute look the same in the result; readSkinFontElement therefore
    // tests Attribute() first.
    return value != nullptr ? vanto::String::fromUTF8Bytes(value) : vanto::String();
}

int intAttribute(const TiXmlElement& element, const char* name, int fallback) {
    int value = 0;
    return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : fallback;
}

bool boolAttribute(const TiXmlElement& element, const char* name, bool fallback) {
    const char* value = element.Attribute(name);
    if (value == nullptr) {
        return fallback;
    }
    // Lowering first lets "Yes" or "TRUE" match the lower-case words.
    const std::string text = lower(value);
    if (text == "true" || text == "yes" || text == "1") {
        return true;
    }
    if (text == "false" || text == "no" || text == "0") {
        return false;
    }
    return fallback;
}

std::uint32_t readColourElement(const TiXmlElement& element) {
    // Clamping keeps a channel inside its own byte: 300 becomes 255 and -5 becomes 0, so neither
    // spills into its neighbour when shifted. With r=255, g=128 and nothing else the result is
    // 0xFF0080FF.
    const auto channel = [&](const char* name, int fallback) {
        return static_cast<std::uint32_t>(
            std::clamp(intAttribute(element, name, fallback), 0, 255));
    };
    return channel("a", 255) << 24 | channel("b", 0) << 16 | channel("g", 0) << 8 | channel("r", 0);
}

std::uint32_t readSkinColorAttribute(const TiXmlElement& element, const char* attribute,
                                     const char* defaultText) {
    const char* value = element.Attribute(attribute);
    const char* text = value != nullptr && *value != '\0' ? value : defaultText;
    try {
        // A null default is passed on as an empty text, since both the attribute and the default
        // may be absent.
        return vanto::CColor::parse(vanto::String::fromUTF8Bytes(text != nullptr ? text : ""));
    } catch (...) {
        return 0;
    }
}

void readSkinFontElement(const TiXmlElement& parent, const char* name, vanto::String& face,
                         std::int32_t& size, std::uint32_t& colour, bool& bold, bool& italic,
                         bool& underline, const char* defaultColour) {
    const TiXmlElement* font = parent.FirstChildElement(name);
    if (font == nullptr) {
        return;
    }
    if (font->Attribute("name") != nullptr) {
        face = textAttribute(*font, "name");
    }
    int parsed = 0;
    if (font->QueryIntAttribute("size", &parsed) == TIXML_SUCCESS) {
        size = parsed;
    }
    // Unlike face and size, the colour does not keep the caller's value when the attribute is
    // missing; it falls back to defaultColour.
    colour = readSkinColorAttribute(*font, "color", defaultColour);
    const auto style = [&](const char* attribute, bool& flag) {
        if (const char* value = font->Attribute(attribute)) {
            // The comparison is exact, unlike boolAttribute: a present "True" or "1" clears the
            // flag, while a missing attribute leaves it as it was.
            flag = std::string(value) == "true";
        }
    };
    style("bold", bold);
    style("italic", italic);
    style("underline", underline);
}

vanto::P<vanto::gui::IFont> createSkinFont(const TiXmlElement& parent, const char* name,
                                           const vanto::String& face, std::int32_t size,
                                           std::uint32_t& colour, bool bold, bool italic,
                                           bool underline, const char* defaultColour) {
    vanto::String chosenFace = face;
    // Size and styles are copies that the element may override for this font; colour is a
    // reference, so the colour read here reaches the caller.
    readSkinFontElement(parent, name, chosenFace, size, colour, bold, italic, underline,
                        defaultColour);
    const std::int32_t style = (bold ? vanto::gui::IFont::kBold : 0) |
                               (italic ? vanto::gui::IFont::kItalic : 0) |
                               (underline ? vanto::gui::IFont::kUnderline : 0);
    // The face is empty when neither the caller nor the element names one, or when the element has
    // name="". The default font then supplies the face, with the size and style still applied.
    if (chosenFace.isEmpty()) {
        return diraredezu4::getDefaultFont()->deriveFont(size, style, 0, 0);
    }
    return vanto::gui::getFontFactory()->createFont(chosenFace, size, style,
                                                    vanto::gui::IFont::kAntialiasDefault, 0, 0);
}

vanto::P<vanto::gui::IImage> loadSkinImageElement(const TiXmlElement& parent, const char* name,
                                                  const vanto::String& folder,
                                                  SSkinMargins* margins) {
    const TiXmlElement* element = parent.FirstChildElement(name);
    const TiXmlElement* file = element != nullptr ? element->FirstChildElement("file") : nullptr;
    const char* uri = file != nullptr ? file->Attribute("uri") : nullptr;
    if (uri == nullptr) {
        return nullptr;
    }
    // Margins are touched only once a uri is known, which also proves that element is not null.
    // They stay changed even if the image then fails to load.
    if (margins != nullptr) {
        if (const TiXmlElement* scale = element->FirstChildElement("scalemargins")) {
            *margins = {intAttribute(*scale, "left", 0), intAttribute(*scale, "top", 0),
                        intAttribute(*scale, "right", 0), intAttribute(*scale, "bottom", 0)};
        }
    }
    // The false keeps the lookup in the given folder, without falling back to the default skin's
    // images.
    return loadSkinImage(folder + vanto::String::fromUTF8Bytes(uri), false);
}

int readSkinVersion(const TiXmlElement* element, int fallback) {
    if (element == nullptr) {
        return fallback;
    }
    int version = 0;
    // A readable attribute wins even over larger child versions.
    if (element->QueryIntAttribute("version", &version) == TIXML_SUCCESS) {
        return version;
    }
    bool found = false;
    int largest = 0;
    for (const TiXmlElement* child = element->FirstChildElement("version"); child != nullptr;
         child = child->NextSiblingElement("version")) {
        if (child->QueryIntAttribute("value", &version) == TIXML_SUCCESS) {
            // The first readable value is taken as it is, so a negative one is not lost against
            // the initial 0. Children with 15, "x" and 18 give 18.
            largest = found ? std::max(largest, version) : version;
            found = true;
        }
    }
    return found ? largest : fallback;
}
