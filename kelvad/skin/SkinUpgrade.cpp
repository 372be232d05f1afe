/*
 * Checks, upgrades and writes skin descriptions held as TinyXML documents. checkSkinXmlText judges
 * a text and hands out its GUID, while upgradeSkinXmlText parses a text, loads the reference, has
 * upgradeSkinXml copy the lacking elements across and writes the result. The upgrade changes the
 * document in memory step by step, so a failing step leaves earlier additions in it; the output
 * file is written only after the whole upgrade succeeded. Both text functions report exceptions
 * and turn them into a code.
 */
#include "kelvad/skin/SkinUpgrade.h"

#include <algorithm>
#include <fstream>

#include <tinyxml.h>

#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/SkinXml.h"

namespace {

// A text can parse without an error and still hold no element, so the root is tested as well.
bool usable(const TiXmlDocument* document) {
    return document != nullptr && !document->Error() && document->RootElement() != nullptr;
}

// Appends a copy of the reference root's child (renamed when asked); false when it has none.
bool copyFrom(const TiXmlElement& from, TiXmlElement& to, const char* name,
              const char* rename = nullptr) {
    const TiXmlElement* source = from.FirstChildElement(name);
    if (source == nullptr) {
        return false;
    }
    // The copy takes the whole subtree and InsertEndChild clones it again, so the reference stays
    // unchanged and the local copy may go out of scope.
    TiXmlElement copy(*source);
    if (rename != nullptr) {
        copy.SetValue(rename);
    }
    to.InsertEndChild(copy);
    return true;
}

}  // namespace

int checkSkinXmlText(const std::string& text, vanto::String& guid, ISkinHost& host) {
    try {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error()) {
            skinReportError(parseErrorText(document, nullptr));
            return -1;
        }
        const TiXmlElement* root = document.RootElement();
        if (root == nullptr) {
            return -2;
        }
        const TiXmlElement* thumbnail = root->FirstChildElement("thumbnail");
        if (thumbnail == nullptr || textAttribute(*thumbnail, "name").isEmpty()) {
            return -3;
        }
        const TiXmlElement* guidElement = root->FirstChildElement("guid");
        // The GUID is handed out before the vendor is checked, so it is also set when the result
        // is -5, -6 or -7.
        guid = guidElement != nullptr ? textAttribute(*guidElement, "value") : vanto::String();
        if (guid.isEmpty()) {
            return -4;
        }
        const TiXmlElement* vendor = root->FirstChildElement("vendor");
        const std::string name =
            vendor != nullptr ? textAttribute(*vendor, "name").toStdString() : std::string();
        if (name.empty()) {
            return -5;
        }
        const bool any = host.IsFeatureEnabled(kFeatureAnySkinVendor);
        if (equalsIgnoringCase(name, "Quilmont")) {
            // The conditional binds last: either feature gives 1, neither gives -6.
            return host.IsFeatureEnabled(kFeatureMakerSkins) || any ? 1 : -6;
        }
        return host.IsFeatureEnabled(kFeatureForeignSkins) || any ? 0 : -7;
    } catch (...) {
        skinReportCurrentException("Error loadSkinFromStream");
        return -100;
    }
}

bool upgradeSkinXml(const TiXmlDocument* reference, TiXmlDocument* document) {
    if (!usable(reference) || !usable(document)) {
        return false;
    }
    const TiXmlElement& from = *reference->RootElement();
    TiXmlElement& root = *document->RootElement();
    const int target = readSkinVersion(&from, 16);
    int version = readSkinVersion(&root, 16);
    // A document newer than the reference also counts as done and stays unchanged.
    if (version >= target) {
        return true;
    }
    TiXmlElement* versionElement = root.FirstChildElement("version");
    if (versionElement == nullptr) {
        // InsertEndChild returns the node inside the tree, not the temporary, so the pointer stays
        // valid for setVersion.
        versionElement = root.InsertEndChild(TiXmlElement("version"))->ToElement();
    }
    // The root's own "version" attribute would hide the children: it follows the upgrade.
    const auto setVersion = [&](int value) {
        versionElement->SetAttribute("value", value);
        if (root.Attribute("version") != nullptr) {
            root.SetAttribute("version", value);
        }
        version = value;
    };
    if (version == 16) {
        // An element the skin already has is kept; only a lacking one is copied.
        if (root.FirstChildElement("common_imagebutton_icons") == nullptr &&
            !copyFrom(from, root, "common_imagebutton_icons")) {
            return false;
        }
        // Updates the local version too, so a document at 16 goes on with the next step in the
        // same call and ends at 18.
        setVersion(17);
    }
    if (version != 17) {
        return false;
    }
    TiXmlElement* titlebar = root.FirstChildElement("titlebar");
    TiXmlElement* colors = titlebar != nullptr ? titlebar->FirstChildElement("colors") : nullptr;
    // The title bar's colours must come from the skin itself, as nothing here creates them.
    if (colors == nullptr) {
        return false;
    }
    if (colors->FirstChildElement("stepdefinitions") == nullptr) {
        const TiXmlElement* fromTitle = from.FirstChildElement("titlebar");
        const TiXmlElement* fromColors =
            fromTitle != nullptr ? fromTitle->FirstChildElement("colors") : nullptr;
        if (fromColors == nullptr || !copyFrom(*fromColors, *colors, "stepdefinitions")) {
            return false;
        }
    }
    if (root.FirstChildElement("highlightedpaintedbuttons") == nullptr &&
        !copyFrom(from, root, "paintedbuttons", "highlightedpaintedbuttons")) {
        return false;
    }
    for (const char* name : {"burgermenu", "optionButtonMenu"}) {
        if (root.FirstChildElement(name) == nullptr && !copyFrom(from, root, name)) {
            return false;
        }
    }
    setVersion(18);
    // A reference at 19 or above gives false although the document has reached 18.
    return target <= 18;
}

int upgradeSkinXmlText(const std::string& text, const std::string& referencePath,
                       const std::string& outputPath) {
    try {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error()) {
            skinReportError(parseErrorText(document, nullptr));
            return -1;
        }
        if (document.RootElement() == nullptr) {
            return -2;
        }
        TiXmlDocument reference;
        // LoadFile is skipped for an empty path; the reference is needed even when the document
        // turns out to be up to date.
        if (referencePath.empty() ||
            !reference.LoadFile(referencePath.c_str(), TIXML_ENCODING_UTF8) ||
            reference.RootElement() == nullptr) {
            return -60;
        }
        if (!upgradeSkinXml(&reference, &document)) {
            return -70;
        }
        return writeSkinXmlDocument(document, outputPath) ? 0 : -80;
    } catch (...) {
        skinReportCurrentException("Error loadSkinFromStream");
        return -80;
    }
}

bool writeSkinXmlDocument(const TiXmlDocument& document, const std::string& path) {
    // Printed in memory before the file is opened, because opening with trunc empties it at once.
    // Binary mode keeps the line ends as printed.
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    document.Accept(&printer);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << printer.Str();
    return out.good();
}
