/*
 * Transfers the menu elements of a parsed skin description into the menu styles of a skin. For
 * each menu element found, the animation offset, then the fonts and colours per role and state,
 * then the margins are written straight into the style object that the skin returns by reference.
 * Animation and margin settings without an element are left untouched, whereas fonts and colours
 * are written for every role and state, with fallbacks.
 */
#include "kelvad/skin/SkinMenuReader.h"

#include <tinyxml.h>

#include "kelvad/skin/SkinInfo.h"
#include "kelvad/skin/SkinXml.h"

namespace {

// The position in this array is the role number passed to SetFont, so reordering the names would
// give each font to the wrong role.
constexpr const char* kRoles[4] = {"title", "text", "category", "notification"};
// States by their numbers: 0 normal, 1 hover, 2 locked, 3 clicked.
constexpr const char* kStates[4] = {"normal", "hover", "locked", "clicked"};

SSkinMargins marginsOf(const TiXmlElement& element) {
    return {intAttribute(element, "l", 0), intAttribute(element, "t", 0),
            intAttribute(element, "r", 0), intAttribute(element, "b", 0)};
}

void readMargins(const TiXmlElement& menu, CMenuSkinSettings& style) {
    const TiXmlElement* margins = menu.FirstChildElement("margins");
    if (margins == nullptr) {
        return;
    }
    // The setter arrives as a member pointer, so one lambda serves all six margin kinds. When the
    // child element is absent no setter is called and that margin keeps its earlier value.
    const auto each = [&](const char* name, auto set) {
        if (const TiXmlElement* element = margins->FirstChildElement(name)) {
            (style.*set)(marginsOf(*element));
        }
    };
    each("mainbg", &CMenuSkinSettings::SetMainBackgroundMargins);
    each("subbg", &CMenuSkinSettings::SetSubBackgroundMargins);
    each("interitem", &CMenuSkinSettings::SetInterItemMargins);
    each("menuitem", &CMenuSkinSettings::SetMenuItemMargins);
    each("menuitemimagetextspace", &CMenuSkinSettings::SetImageTextSpace);
    each("submenuimage", &CMenuSkinSettings::SetSubmenuImageMargins);
}

const TiXmlElement* roleChild(const TiXmlElement* group, int role) {
    return group != nullptr ? group->FirstChildElement(kRoles[role]) : nullptr;
}

void readFonts(const TiXmlElement& menu, CMenuSkinSettings& style) {
    const TiXmlElement* colors = menu.FirstChildElement("colors");
    const TiXmlElement* fonts = menu.FirstChildElement("fonts");
    // All 16 pairs of role and state are set, even when the menu has neither "colors" nor "fonts".
    // Such a menu gets empty font names, height 0, no bold and opaque black.
    for (int role = 0; role < 4; ++role) {
        const TiXmlElement* roleColours = roleChild(colors, role);
        const TiXmlElement* roleFonts = roleChild(fonts, role);
        const TiXmlElement* normalColour =
            roleColours != nullptr ? roleColours->FirstChildElement("normal") : nullptr;
        const TiXmlElement* normalFont =
            roleFonts != nullptr ? roleFonts->FirstChildElement("normal") : nullptr;
        // The role's normal colour is worked out once, as the fallback for states that have no
        // colour of their own.
        const std::uint32_t normal =
            normalColour != nullptr ? readColourElement(*normalColour) : 0xFF000000u;
        for (int state = 0; state < 4; ++state) {
            const TiXmlElement* colour =
                roleColours != nullptr ? roleColours->FirstChildElement(kStates[state]) : nullptr;
            const TiXmlElement* font =
                roleFonts != nullptr ? roleFonts->FirstChildElement(kStates[state]) : nullptr;
            // The fallback takes the normal font as a whole and does not merge attributes: a
            // "hover" element that gives only a height does not inherit the name from "normal".
            if (font == nullptr) {
                font = normalFont;
            }
            // Colour falls back separately from the font, so a state with its own font but no
            // colour combines that font with the normal colour.
            const std::uint32_t argb = colour != nullptr ? readColourElement(*colour) : normal;
            style.SetFont(role, state,
                          font != nullptr ? textAttribute(*font, "name") : vanto::String(),
                          font != nullptr ? textAttribute(*font, "fallbackname") : vanto::String(),
                          font != nullptr ? intAttribute(*font, "height", 0) : 0,
                          font != nullptr && intAttribute(*font, "bold", 0) != 0, argb);
        }
    }
}

}  // namespace

void readMenuStyles(const TiXmlElement& root, CSkinInfo& skin) {
    const struct {
        const char* element;
        int menu;
    } menus[] = {{"mainmenu", kMenuMain},
                 {"burgermenu", kMenuBurger},
                 {"lastpagemenu", kMenuLastPage},
                 {"imageprojectmenu", kMenuImageProject}};
    for (const auto& entry : menus) {
        // Only the first element of each name is read; a second "mainmenu" would be ignored.
        const TiXmlElement* menu = root.FirstChildElement(entry.element);
        if (menu == nullptr) {
            continue;
        }
        CMenuSkinSettings& style = skin.MenuStyle(entry.menu);
        if (const TiXmlElement* animation = menu->FirstChildElement("animation")) {
            style.SetAnimationOffset(intAttribute(*animation, "x", 0),
                                     intAttribute(*animation, "y", 0));
        }
        readFonts(*menu, style);
        readMargins(*menu, style);
    }
}
