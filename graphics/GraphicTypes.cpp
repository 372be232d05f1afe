/*
 * Maps element type numbers to XML names, display names and maker functions through one table, and
 * creates elements by name. A name is looked up in the table first; a match is made by its row's
 * maker, and other names go to the registered factories until one returns an element. Creation by
 * number turns the number into its name and takes the same path. The factory list is state shared
 * by registration, removal and creation, and it has no lock.
 */
#include "graphics/GraphicTypes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "graphics/GraphicArrow.h"
#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicDummy.h"
#include "graphics/GraphicImage.h"
#include "graphics/GraphicLabel.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicMirror.h"
#include "graphics/GraphicPaper.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/GraphicShape.h"
#include "graphics/GraphicStateButton.h"
#include "wxutil/WXError.h"
#include "wxutil/WxText.h"

namespace graphics {
namespace {

using ElementMaker = vanto::P<CGraphicElement> (*)();

// Wraps a class's create function, which returns a pointer to that class, in one common signature
// so that the table can hold them all as plain function pointers.
template <class Kind>
vanto::P<CGraphicElement> makeGraphicKind() {
    return Kind::create();
}

// One row for one type number. The row's position is the number, so rows must follow EGraphicType:
// "point" is row 7 because kGraphicTypePoint is 7.
struct SGraphicTypeEntry {
    // Must be lower case, since isGraphicTypeRowName lowers only the name it is given.
    const wchar_t* xmlName;
    // Null: "Unknown" without a look-up.
    const char16_t* textKey;
    // Handed to the look-up together with textKey, and null in the rows where the key is null.
    const char16_t* english;
    // Null: no built-in class.
    ElementMaker make;
};

// Later kinds enter the table with their classes.
const std::array<SGraphicTypeEntry, 19> kGraphicTypeRows{{
    {L"base", nullptr, nullptr, nullptr},
    {L"paper", u"graphics.GraphicElementType.Paper", u"Paper", &makeGraphicKind<CGraphicPaper>},
    {L"image", u"graphics.GraphicElementType.Image", u"Image", &makeGraphicKind<CGraphicImage>},
    {L"text", u"graphics.GraphicElementType.Text", u"Text", nullptr},
    {L"text-circle", u"graphics.GraphicElementType.TextCircle", u"Circular Text", nullptr},
    {L"table", u"graphics.GraphicElementType.Table", u"Table", nullptr},
    {L"line", u"graphics.GraphicElementType.Line", u"Line", &makeGraphicKind<CGraphicLine>},
    {L"point", u"graphics.GraphicElementType.Point", u"Point", &makeGraphicKind<CGraphicPoint>},
    {L"circle", u"graphics.GraphicElementType.Circle", u"Circle", &makeGraphicKind<CGraphicCircle>},
    {L"rectangle", nullptr, nullptr, &makeGraphicKind<CGraphicRectangle>},
    {L"shape", u"graphics.GraphicElementType.Shape", u"Shape", &makeGraphicKind<CGraphicShape>},
    {L"arrow", nullptr, nullptr, &makeGraphicKind<CGraphicArrow>},
    {L"dimension", u"graphics.GraphicElementType.Dimension", u"Dimension",
     &makeGraphicKind<CGraphicDimension>},
    {L"custom", nullptr, nullptr, nullptr},
    {L"dummy", nullptr, nullptr, &makeGraphicKind<CGraphicDummy>},
    {L"state-button", u"graphics.GraphicElementType.StateButton", u"Button",
     &makeGraphicKind<CGraphicStateButton>},
    {L"animation", nullptr, nullptr, nullptr},
    {L"mirror", u"graphics.GraphicElementType.Mirror", u"Mirror", &makeGraphicKind<CGraphicMirror>},
    {L"label", nullptr, nullptr, &makeGraphicKind<CGraphicLabel>},
}};

// -1 for an unknown name.
// Whether the name is the table's lower-case name ignoring case, as wxString::IsSameAs
// compares, without making a string of the table's name.
bool isGraphicTypeRowName(const wxString& name, const wchar_t* xmlName) {
    const std::size_t length = name.length();
    const wchar_t* chars = name.wx_str();
    std::size_t i = 0;
    for (; i < length && xmlName[i] != L'\0'; ++i) {
        // The direct comparison comes first, so a character that already matches needs no case
        // conversion.
        if (chars[i] != xmlName[i] && wchar_t(wxTolower(chars[i])) != xmlName[i]) {
            return false;
        }
    }
    // Both must end together: "lin" runs out while "line" still has a letter, and "lines" has one
    // left over, so neither matches "line".
    return i == length && xmlName[i] == L'\0';
}

// The row index it returns serves directly as the type number.
int findGraphicType(const wxString& name) {
    for (std::size_t i = 0; i < kGraphicTypeRows.size(); ++i) {
        if (isGraphicTypeRowName(name, kGraphicTypeRows[i].xmlName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<vanto::P<IGraphicElementFactory>>& elementFactories() {
    // Created at the first call, so a factory can be registered even while other static objects
    // are still being initialised.
    static std::vector<vanto::P<IGraphicElementFactory>> factories;
    return factories;
}

}  // namespace

wxString GraphicTypeToXml(int type) {
    if (type < 0 || type >= static_cast<int>(kGraphicTypeRows.size())) {
        throw wxutil::CWXError(wxS("GraphicTypeToXml. Unknwown type"));
    }
    return kGraphicTypeRows[static_cast<std::size_t>(type)].xmlName;
}

int GraphicTypeFromXml(const wxString& name) {
    const int type = findGraphicType(name);
    if (type < 0) {
        throw wxutil::CWXError(wxS("GraphicTypeFromXml. Unknwown type:") + name);
    }
    return type;
}

bool isGraphicTypeName(const wxString& name) {
    return findGraphicType(name) >= 0;
}

wxString GraphicTypeToStr(int type) {
    // Unlike GraphicTypeToXml, a number out of range gives "Unknown" and no error. The range tests
    // come first because the last one indexes the table.
    if (type < 0 || type >= static_cast<int>(kGraphicTypeRows.size()) ||
        kGraphicTypeRows[static_cast<std::size_t>(type)].textKey == nullptr) {
        return wxS("Unknown");
    }
    const SGraphicTypeEntry& entry = kGraphicTypeRows[static_cast<std::size_t>(type)];
    return wxutil::lookupWxText(entry.textKey, entry.english);
}

vanto::P<CGraphicElement> createGraphicElement(const wxString& typeName) {
    if (const int type = findGraphicType(typeName); type >= 0) {
        const ElementMaker make = kGraphicTypeRows[static_cast<std::size_t>(type)].make;
        // A built-in name whose row has no maker ends here: "text" is row 3 with a null maker, so
        // it throws before the factories are reached.
        if (make == nullptr) {
            throw wxutil::CWXError(wxS("CSheetItemFormat.NewInstance unknwown type"));
        }
        return make();
    }
    // The loop walks the live list, so createElement must not register or unregister factories
    // while it runs. The first factory to return an element wins.
    for (const vanto::P<IGraphicElementFactory>& factory : elementFactories()) {
        if (vanto::P<CGraphicElement> element = factory->createElement(typeName)) {
            return element;
        }
    }
    throw wxutil::CWXError(wxS("CSheetItemFormat.NewInstance unknwown type: ") + typeName);
}

vanto::P<CGraphicElement> createGraphicElementByType(int type) {
    // Both steps can throw: 19 fails in GraphicTypeToXml, while 3 becomes "text" and fails for
    // want of a maker.
    return createGraphicElement(GraphicTypeToXml(type));
}

void registerGraphicElementFactory(const vanto::P<IGraphicElementFactory>& factory) {
    // Null is never stored, which is why createGraphicElement calls the factories without a test.
    if (factory) {
        elementFactories().push_back(factory);
    }
}

void unregisterGraphicElementFactory(const vanto::P<IGraphicElementFactory>& factory) {
    auto& factories = elementFactories();
    // The search runs from the end to find the latest registration. A reverse iterator's base is
    // one place past its element, so it is advanced once before base gives the element to erase:
    // from A, B, A, removing A leaves A, B.
    const auto latest = std::find(factories.rbegin(), factories.rend(), factory);
    if (latest != factories.rend()) {
        factories.erase(std::next(latest).base());
    }
}

}  // namespace graphics
