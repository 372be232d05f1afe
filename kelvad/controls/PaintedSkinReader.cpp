/*
 * Finds and loads the current skin's document and turns its attributes into positions, margins,
 * numbers and colour text. Missing or unusable input yields a fallback, zeros or an unchanged
 * value, so callers need no error handling for single attributes. The folder is asked of the
 * controls host at each call and not cached.
 */
#include "kelvad/controls/PaintedSkinReader.h"

#include <cctype>
#include <cstdio>

#include <tinyxml.h>

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/skin/SkinXml.h"

vanto::String paintedSkinFolder() {
    IControlsHost* const host = getControlsHost();
    return host != nullptr ? vanto::String::copyOf(host->GetSkinFolder().c_str()) : vanto::String();
}

bool loadCurrentSkinDocument(TiXmlDocument& document) {
    const vanto::String folder = paintedSkinFolder();
    // Without this test the bare name "skin.xml" would be looked up in the working directory.
    if (folder.isEmpty()) {
        return false;
    }
    return document.LoadFile((folder + vanto::String("skin.xml")).toStdString().c_str(),
                             TIXML_ENCODING_UTF8) &&
           document.RootElement() != nullptr;
}

std::int32_t readIconPosition(const TiXmlElement& element, std::int32_t fallback) {
    const char* const text = element.Attribute("position");
    if (text == nullptr) {
        return fallback;
    }
    std::string lower(text);
    for (char& c : lower) {
        // The cast matters because tolower is undefined for negative char values, as non-ASCII
        // UTF-8 bytes can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "right") {
        return 1;
    }
    if (lower == "left") {
        return 0;
    }
    return fallback;
}

SSkinMargins readMarginsElement(const TiXmlElement& parent, const char* name) {
    const TiXmlElement* const margins = parent.FirstChildElement(name);
    if (margins == nullptr) {
        return {};
    }
    return {intAttribute(*margins, "left", 0), intAttribute(*margins, "top", 0),
            intAttribute(*margins, "right", 0), intAttribute(*margins, "bottom", 0)};
}

void readDoubleAttribute(const TiXmlElement& element, const char* name, double& value) {
    double parsed = 0;
    if (element.QueryDoubleAttribute(name, &parsed) == TIXML_SUCCESS) {
        value = parsed;
    }
}

std::string colourText(std::uint32_t colour) {
    // Exactly "#", six digits and the terminator; 0x00112233 gives "#332211", since red is the low
    // byte.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}
