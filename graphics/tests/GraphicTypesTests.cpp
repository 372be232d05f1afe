// The element types: numbers, XML names, display names, and the factory with the module
// factories registered behind the built-in kinds.
#include <gtest/gtest.h>

#include "graphics/GraphicElement.h"
#include "graphics/GraphicTypes.h"
#include "wxutil/WXError.h"

namespace graphics {
namespace {

// The message of the error that the call raises; empty when it raises none.
template <class Call>
wxString graphicTypeError(Call call) {
    // Only CWXError is turned into text; an exception of another type passes through and fails the
    // calling test.
    try {
        call();
    } catch (const wxutil::CWXError& error) {
        return error.getText();
    }
    return {};
}

TEST(GraphicTypes, NamesAndNumbersMapBothWaysIgnoringCase) {
    // The position in this array is the type number, from "base" at 0 to "label" at 18, so the
    // order matters and a new kind has to go where its number says.
    const char* const names[] = {"base",         "paper",     "image",     "text",   "text-circle",
                                 "table",        "line",      "point",     "circle", "rectangle",
                                 "shape",        "arrow",     "dimension", "custom", "dummy",
                                 "state-button", "animation", "mirror",    "label"};
    for (int type = 0; type < 19; ++type) {
        EXPECT_EQ(GraphicTypeToXml(type), names[type]);
        EXPECT_EQ(GraphicTypeFromXml(wxString(names[type]).Upper()), type);
        EXPECT_TRUE(isGraphicTypeName(names[type]));
    }
    // The whole name has to match: beginning with the known "table" is not enough.
    EXPECT_FALSE(isGraphicTypeName("table-content"));
    // 19 and -1 are the first numbers beyond either end of the range. Messages are compared letter
    // by letter, so their wording can only change together with these tests.
    EXPECT_EQ(graphicTypeError([] { GraphicTypeToXml(19); }), "GraphicTypeToXml. Unknwown type");
    EXPECT_EQ(graphicTypeError([] { GraphicTypeToXml(-1); }), "GraphicTypeToXml. Unknwown type");
    EXPECT_EQ(graphicTypeError([] { GraphicTypeFromXml("ellipse"); }),
              "GraphicTypeFromXml. Unknwown type:ellipse");
}

TEST(GraphicTypes, DisplayNamesAreLookedUpOnlyForTheKindsThatHaveOne) {
    struct Case {
        int type;
        const char* text;
    };
    // Unlike the XML mapping, this lookup does not raise for numbers out of range: -3 and 19
    // answer "Unknown", just like valid kinds such as 0, 9, 11 and 18.
    const Case cases[] = {{9, "Unknown"},  {11, "Unknown"},      {18, "Unknown"},
                          {15, "Button"},  {4, "Circular Text"}, {6, "Line"},
                          {-3, "Unknown"}, {19, "Unknown"},      {0, "Unknown"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicTypeToStr(c.type), c.text) << c.type;
    }
}

// A module factory that knows the names it is given and counts its calls.
class CNamedFactory : public vanto::CObject, public IGraphicElementFactory {
public:
    CNamedFactory(std::vector<wxString> names, int mark)
        : m_names(std::move(names)), m_mark(mark) {}
    vanto::P<CGraphicElement> createElement(const wxString& typeName) override {
        // Counted before the search, so a call that finds nothing counts as well; an unchanged
        // count therefore proves the factory was not asked.
        ++calls;
        for (const wxString& name : m_names) {
            if (name == typeName) {
                // A built-in point serves as the product, and the mark in its content index tells
                // the tests which factory made it.
                vanto::P<CGraphicElement> element = createGraphicElement("point");
                element->setContentIndex(m_mark);
                return element;
            }
        }
        // Null means that the name is not known here, and the search goes on with the next
        // registered factory.
        return nullptr;
    }
    int calls = 0;

private:
    std::vector<wxString> m_names;
    int m_mark;
};

// Registers the factory for the scope: a test leaves no factory behind for the next one or the
// next repetition.
class CScopedGraphicFactory {
public:
    explicit CScopedGraphicFactory(vanto::P<IGraphicElementFactory> factory)
        : m_factory(std::move(factory)) {
        // The member keeps the same pointer that is registered, because the destructor needs it to
        // take the registration back.
        registerGraphicElementFactory(m_factory);
    }
    ~CScopedGraphicFactory() { unregisterGraphicElementFactory(m_factory); }
    // A copy would unregister in its own destructor too and so take away the registration while
    // the first object still relies on it.
    CScopedGraphicFactory(const CScopedGraphicFactory&) = delete;
    CScopedGraphicFactory& operator=(const CScopedGraphicFactory&) = delete;

private:
    vanto::P<IGraphicElementFactory> m_factory;
};

TEST(GraphicTypes, BuiltInNamesWinAndModuleFactoriesAreAskedInOrder) {
    EXPECT_EQ(createGraphicElement("LINE")->getType(), kGraphicTypeLine);
    EXPECT_EQ(createGraphicElementByType(kGraphicTypeDimension)->getType(), kGraphicTypeDimension);
    const wxString unknown = "CSheetItemFormat.NewInstance unknwown type: ";
    EXPECT_EQ(graphicTypeError([] { createGraphicElement("factory-test-skin-button"); }),
              unknown + "factory-test-skin-button");

    // Both factories know the skin button, so the mark shows who was asked first; only the second
    // knows "factory-test-second", which must get past the first one's null.
    const auto first = vanto::newObject<CNamedFactory>(
        std::vector<wxString>{"factory-test-skin-button", "custom"}, 1);
    const auto second = vanto::newObject<CNamedFactory>(
        std::vector<wxString>{"factory-test-skin-button", "factory-test-second"}, 2);
    // Declaration order is registration order, and the factories are asked in that order.
    const CScopedGraphicFactory firstRegistration(first);
    const CScopedGraphicFactory secondRegistration(second);
    EXPECT_EQ(createGraphicElement("factory-test-skin-button")->getContentIndex(), 1);
    EXPECT_EQ(createGraphicElement("factory-test-second")->getContentIndex(), 2);
    // Built-in names without a class of their own never reach the modules.
    const int callsBefore = first->calls;
    // The first factory does know "custom" and would deliver it if asked, so the error shows that
    // built-in names are settled before the modules. "Base" shows that this holds whatever the
    // case.
    for (const char* name : {"custom", "Base", "animation"}) {
        EXPECT_EQ(graphicTypeError([&] { createGraphicElement(name); }),
                  "CSheetItemFormat.NewInstance unknwown type")
            << name;
    }
    EXPECT_EQ(first->calls, callsBefore);
}

TEST(GraphicTypes, AnUnregisteredFactoryIsNoLongerAsked) {
    const auto factory =
        vanto::newObject<CNamedFactory>(std::vector<wxString>{"factory-test-taken-back"}, 3);
    registerGraphicElementFactory(factory);
    // Registrations add up: after two, one unregistration leaves the factory in use, and the
    // lookup still yields mark 3. Only the second one removes it.
    registerGraphicElementFactory(factory);
    unregisterGraphicElementFactory(factory);
    EXPECT_EQ(createGraphicElement("factory-test-taken-back")->getContentIndex(), 3);
    unregisterGraphicElementFactory(factory);
    EXPECT_EQ(graphicTypeError([] { createGraphicElement("factory-test-taken-back"); }),
              "CSheetItemFormat.NewInstance unknwown type: factory-test-taken-back");
    const int calls = factory->calls;
    // One unregistration more than there were registrations is harmless: the name still raises and
    // the count stays as it was.
    unregisterGraphicElementFactory(factory);
    EXPECT_THROW(createGraphicElement("factory-test-taken-back"), wxutil::CWXError);
    EXPECT_EQ(factory->calls, calls);
}

}  // namespace
}  // namespace graphics
