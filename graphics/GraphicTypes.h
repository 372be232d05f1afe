#pragma once

#include <wx/string.h>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace graphics {

class CGraphicElement;

// The element type numbers: what getType answers and what names an element's XML node.
enum EGraphicType : int {
    kGraphicTypeBase = 0,
    kGraphicTypePaper = 1,
    kGraphicTypeImage = 2,
    kGraphicTypeText = 3,
    kGraphicTypeTextCircle = 4,
    kGraphicTypeTable = 5,
    kGraphicTypeLine = 6,
    kGraphicTypePoint = 7,
    kGraphicTypeCircle = 8,
    kGraphicTypeRectangle = 9,
    kGraphicTypeShape = 10,
    kGraphicTypeArrow = 11,
    kGraphicTypeDimension = 12,
    kGraphicTypeCustom = 13,
    kGraphicTypeDummy = 14,
    kGraphicTypeStateButton = 15,
    kGraphicTypeAnimation = 16,
    kGraphicTypeMirror = 17,
    kGraphicTypeLabel = 18,
};

// The XML type name of the number ("base" ... "label", lower case); wxutil::CWXError
// "GraphicTypeToXml. Unknwown type" for a number outside 0 ... 18.
wxString GraphicTypeToXml(int type);
// The number of the XML type name, compared ignoring case; wxutil::CWXError
// "GraphicTypeFromXml. Unknwown type:" with the name for an unknown one.
int GraphicTypeFromXml(const wxString& name);
// Whether the name is one of the XML type names, ignoring case.
bool isGraphicTypeName(const wxString& name);
// The localised display name of the type; "Unknown" for the types without one.
wxString GraphicTypeToStr(int type);

// Makes the elements of a module's own kinds from their type names. GUI thread.
class IGraphicElementFactory : public virtual vanto::IBase {
public:
    // Empty when the factory does not know the name.
    virtual vanto::P<CGraphicElement> createElement(const wxString& typeName) = 0;
};

// A new default element of the type name: a built-in name makes its built-in kind (no module
// factory is asked); any other name goes to the registered factories in registration order.
// wxutil::CWXError "CSheetItemFormat.NewInstance unknwown type" for a built-in name without a
// class of its own, "CSheetItemFormat.NewInstance unknwown type: " and the name when no
// factory knows it.
vanto::P<CGraphicElement> createGraphicElement(const wxString& typeName);
vanto::P<CGraphicElement> createGraphicElementByType(int type);
// Keeps the factory until it is unregistered; twice registered, asked twice.
void registerGraphicElementFactory(const vanto::P<IGraphicElementFactory>& factory);
// Takes back the factory's latest registration; a factory that is not registered is ignored.
void unregisterGraphicElementFactory(const vanto::P<IGraphicElementFactory>& factory);

}  // namespace graphics
