/*
 * Builds a skin object from the skin.xml in a skin folder. ParseSkin checks the limit, loads the
 * document and collects the values the constructor needs, then creates the object and adds
 * versions, menu styles, colours, images and animations. Optional elements fall back to defaults,
 * while a missing document, root, name or thumbnail throws a CSkinManagerException, so the caller
 * gets either a filled skin or an exception. The document is walked with helpers that accept null
 * elements, which keeps lookups of nested optional elements short.
 */
#include "kelvad/skin/SkinParser.h"

#include <algorithm>
#include <string>

#include <tinyxml.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skin/SkinMenuReader.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/SkinXml.h"
#include "kelvad/skin/UserSkinTemplate.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Gives -1 when there are no services or the setting is absent, which ParseSkin treats as no
// limit.
int appearanceLimit() {
    IAppServices* const services = getAppServices();
    return services != nullptr ? services->GetProfileInt(u"General", u"AppearanceLimit", -1) : -1;
}

// Marked noreturn because callers go on to use a pointer right after the null check that leads
// here.
[[noreturn]] void xmlError(const char* text, const std::string& path) {
    throw CSkinManagerException(kSkinErrorXml, text, path);
}

// Null is passed through so that lookups can be nested: child(child(&root, "titlebar"), "colors")
// is null when either element is missing.
const TiXmlElement* child(const TiXmlElement* element, const char* name) {
    return element != nullptr ? element->FirstChildElement(name) : nullptr;
}

// An absent element calls no setter, so that colour keeps the value the skin object already had.
// The index selects the colour within the group the setter serves.
void readColour(const TiXmlElement* element, CSkinInfo& skin,
                void (CSkinInfo::*set)(int, std::uint32_t), int index) {
    if (element != nullptr) {
        (skin.*set)(index, readColourElement(*element));
    }
}

void checkVendor(const std::string& vendor, const std::string& path, ISkinHost& host) {
    // Vendor rules apply only while the colour or the image skin feature is on; with both off, any
    // vendor passes, even an empty one.
    if (!host.IsFeatureEnabled(kFeatureColorSkins) && !host.IsFeatureEnabled(kFeatureImageSkins)) {
        return;
    }
    // Stands before the any-vendor test, so a skin without a vendor is refused even when every
    // vendor is allowed.
    if (vendor.empty()) {
        xmlError("Skin vendor id not found", path);
    }
    if (host.IsFeatureEnabled(kFeatureAnySkinVendor)) {
        return;
    }
    // The maker's name is matched without regard to case, but "User" must match exactly: "user"
    // counts as a foreign vendor and needs kFeatureForeignSkins.
    if (equalsIgnoringCase(vendor, "Quilmont")) {
        if (!host.IsFeatureEnabled(kFeatureMakerSkins)) {
            xmlError("not allowed to import special quilmont skins", path);
        }
    } else if (vendor != "User" && !host.IsFeatureEnabled(kFeatureForeignSkins)) {
        xmlError("not allowed to import skins from other users", path);
    }
}

void readTitleBar(const TiXmlElement& root, CSkinInfo& skin) {
    const TiXmlElement* colors = child(child(&root, "titlebar"), "colors");
    const TiXmlElement* mainText = child(colors, "maintext");
    readColour(child(mainText, "text"), skin, &CSkinInfo::SetTitleBarColor, 0);
    readColour(child(mainText, "shadow"), skin, &CSkinInfo::SetTitleBarColor, 1);
    // Overlap, margins and colours 2 and 3 are set only when this element exists. If it exists
    // without an "overlap" attribute, the overlap becomes 0.
    if (const TiXmlElement* steps = child(colors, "stepdefinitions")) {
        skin.SetStepOverlap(intAttribute(*steps, "overlap", 0));
        if (const TiXmlElement* margins = child(steps, "margins")) {
            skin.SetStepMargins(
                {intAttribute(*margins, "left", 0), intAttribute(*margins, "top", 0),
                 intAttribute(*margins, "right", 0), intAttribute(*margins, "bottom", 0)});
        }
        readColour(child(steps, "normal"), skin, &CSkinInfo::SetTitleBarColor, 2);
        readColour(child(steps, "visited"), skin, &CSkinInfo::SetTitleBarColor, 3);
    }
    const TiXmlElement* analyzer = child(child(&root, "moviediscplayer"), "colors");
    readColour(child(analyzer, "analyzertop"), skin, &CSkinInfo::SetAnalyzerColor, 0);
    readColour(child(analyzer, "analyzerbottom"), skin, &CSkinInfo::SetAnalyzerColor, 1);
    readColour(child(analyzer, "analyzerpeak"), skin, &CSkinInfo::SetAnalyzerColor, 2);
    const TiXmlElement* wait = child(child(&root, "waitdialog"), "colors");
    readColour(child(wait, "maintext"), skin, &CSkinInfo::SetWaitDialogColor, 0);
    readColour(child(wait, "border"), skin, &CSkinInfo::SetWaitDialogColor, 1);
}

void readAnimations(CSkinInfo& skin, const std::string& path) {
    TiXmlDocument document;
    // A separate load of the file ParseSkin has already read. If the file disappears or changes in
    // between, the exception comes only here, and the skin built so far is dropped.
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        xmlError("could not open the skin xml", path);
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        xmlError("skin xml empty", path);
    }
    const TiXmlElement* animations = root->FirstChildElement("animations");
    // A skin may leave out "animations" altogether, but an "animations" element without any
    // "animation" inside is treated as a format error.
    if (animations == nullptr) {
        return;
    }
    const TiXmlElement* animation = animations->FirstChildElement("animation");
    if (animation == nullptr) {
        xmlError("skin xml wrong format - no valid animation infos", path);
    }
    // An entry without attributes for them gets a frame rate of 50 and loops; only loop="0" style
    // values turn looping off.
    for (; animation != nullptr; animation = animation->NextSiblingElement("animation")) {
        skin.SetAnimation({textAttribute(*animation, "name"),
                           intAttribute(*animation, "framerate", 50),
                           intAttribute(*animation, "loop", 1) != 0});
    }
}

}  // namespace

vanto::P<CSkinInfo> ParseSkin(const vanto::String& folder, bool imported, int acceptedCount,
                              ISkinHost& host) {
    skinReportLog(u"loading skin in path  " + folder.toStdU16String());
    const int limit = appearanceLimit();
    // Limits of 1 and below switch the check off. With a limit of 5, a skin is still parsed when 4
    // have been accepted and refused when 5 have.
    if (limit > 1 && acceptedCount >= limit) {
        throw CSkinManagerException(kSkinErrorTooMany, "too much skins found");
    }
    // File names are appended directly, so folder must end with "/": "skins/a/" gives
    // "skins/a/skin.xml".
    const std::string path = folder.toStdString() + "skin.xml";
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        // Separates a file that could not be opened from one with malformed XML. Only the second
        // has a parse error to describe, which is reported before the general exception is thrown.
        if (!isParseError(document)) {
            xmlError("could not open the skin xml", path);
        }
        skinReportError(parseErrorText(document, nullptr));
        xmlError("skin xml parse error", path);
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        xmlError("skin xml empty", path);
    }
    const TiXmlElement* name = root->FirstChildElement("name");
    if (name == nullptr) {
        xmlError("skin xml wrong format", path);
    }
    vanto::String displayName = textAttribute(*name, "text");
    const vanto::String textId = textAttribute(*name, "textid");
    if (!textId.isEmpty()) {
        // The text from the file is the fallback for an id that has no translation.
        displayName = vanto::lookupText(textId, displayName);
    }
    // The colour may be an attribute of "name" or an element of its own, and the element wins. An
    // element without "value" gives -10 and does not bring back the attribute's number.
    int colourValue = intAttribute(*name, "usercolor", -10);
    if (const TiXmlElement* userColor = root->FirstChildElement("usercolor")) {
        colourValue = intAttribute(*userColor, "value", -10);
    }
    vanto::String thumbnailName(u"thumbnail");
    if (const TiXmlElement* thumbnail = root->FirstChildElement("thumbnail")) {
        thumbnailName = textAttribute(*thumbnail, "name");
    }
    const TiXmlElement* guidElement = root->FirstChildElement("guid");
    const vanto::String guid =
        guidElement != nullptr ? textAttribute(*guidElement, "value") : vanto::String();
    const TiXmlElement* vendorElement = root->FirstChildElement("vendor");
    const std::string vendor =
        vendorElement != nullptr ? textAttribute(*vendorElement, "name").toStdString() : "";
    // The vendor is checked only for imported skins, so an installed one loads whatever its vendor
    // says.
    if (imported) {
        checkVendor(vendor, path, host);
    }
    int position = 0;
    if (const TiXmlElement* background = root->FirstChildElement("mainbgimage")) {
        position = intAttribute(*background, "position", 0);
    }
    bool showLogo = true;
    if (const TiXmlElement* logo = root->FirstChildElement("mainpagelogo")) {
        showLogo = boolAttribute(*logo, "display", true);
    }
    const vanto::String imagesFolder = folder + vanto::String(u"images/");
    // Resolved before the object is created because the constructor takes the finished path. An
    // empty result means that no image was found, which makes the whole skin unusable.
    const vanto::String thumbnailPath = resolveSkinImagePath(imagesFolder + thumbnailName, false);
    if (thumbnailPath.isEmpty()) {
        xmlError("thumbnail image not found", path);
    }
    // An imported skin whose vendor is "User" becomes kSkinUserOrForeign, the kind that ExportSkin
    // accepts without the maker setting. The maker's name is again compared without regard to
    // case.
    const int kind = !imported                                ? kSkinInstalled
                     : equalsIgnoringCase(vendor, "quilmont") ? kSkinImportedFromMaker
                                                              : kSkinUserOrForeign;
    const int userColor = colorValueToIndex(colourValue);
    auto skin = vanto::newObject<CSkinInfo>(folder, imagesFolder, thumbnailPath, displayName,
                                            userColor, path, kind, imported);
    skin->SetGuid(guid);
    int version = 0;
    // Versions come from the root attribute and from each "version" child: an attribute of 2 and a
    // child with value 3 add both 2 and 3. A missing or non-numeric value is skipped, since the
    // query then does not return success.
    if (root->QueryIntAttribute("version", &version) == TIXML_SUCCESS) {
        skin->AddVersion(version);
    }
    for (const TiXmlElement* v = root->FirstChildElement("version"); v != nullptr;
         v = v->NextSiblingElement("version")) {
        if (v->QueryIntAttribute("value", &version) == TIXML_SUCCESS) {
            skin->AddVersion(version);
        }
    }
    skin->SetMainBackgroundPosition(position);
    skin->SetMainPageLogoShown(showLogo);
    readMenuStyles(*root, *skin);
    readTitleBar(*root, *skin);
    // The overlay is handed over as a path, while the other four images are loaded first, so the
    // order of the arguments matters.
    skin->SetImages(
        loadSkinImage(imagesFolder + vanto::String(u"pagebar_skin_background"), false),
        resolveSkinImagePath(imagesFolder + vanto::String(u"pagebar_skin_overlay"), false),
        loadSkinImage(imagesFolder + vanto::String(u"skin_selected"), false),
        loadSkinImage(imagesFolder + vanto::String(u"skin_unselected"), false),
        loadSkinImage(imagesFolder + vanto::String(u"skin_selectbox_bg"), false));
    skinReportLog(u"skin found: " + displayName.toStdU16String() + u" Color: " +
                  decimalText(userColor));
    readAnimations(*skin, path);
    // A resolved path does not prove that the image can be loaded, so both thumbnails are tested
    // on the finished object before it is returned.
    if (!skin->GetThumbnail() || !skin->GetThumbnailCopy()) {
        xmlError("Thumbnails not found", path);
    }
    return skin;
}
