#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/Window.h"

class TiXmlElement;

namespace vanto::gui {

class IImage;
class IWindowSequence;
class CGUIBuilder;

// Makes window trees from the suite's XML GUI descriptions.
class IGUIBuilder : public virtual IBase {
public:
    // Every URI the builder opens is resolved against the base URI (a clone is kept; null
    // clears it).
    virtual void setBaseURI(const IURI* uri) = 0;
    virtual P<IURI> getBaseURI() const = 0;
    // Loads and keeps a description with every description it includes; a URI loaded before
    // is parsed only once.
    virtual void loadFile(const IURI& uri) = 0;
    // Builds the top-level component with the id (with its children, layouts, links and
    // limits) and hands it to the parent window when one is given.
    virtual P<IWindow> build(const String& id, IWindow* parent, IValueList* properties,
                             bool noProperties) = 0;
    // Frees every loaded description.
    virtual void clear() = 0;
};

// A select field of a select group: given the ring of its group.
class ISelectGroupMember : public virtual IBase {
public:
    virtual void setGroup(IWindowSequence* group) = 0;
};

// A window that shows text and aligns it: 0 left, 1 centre, 2 right.
class ITextAlignable : public virtual IBase {
public:
    virtual void setTextAlign(std::int32_t align) = 0;
};

// One element of a description while it is built, as a component row sees it. Attribute
// names are lower case. Valid only during the build that hands it out.
class CGUIElement {
public:
    CGUIElement(CGUIBuilder& builder, const TiXmlElement& element, std::size_t document,
                IValueList* properties, bool noProperties);

    // The element name in lower case.
    std::string getName() const;
    bool hasAttribute(const char* name) const;
    // The attribute as written; the null text when absent.
    String getAttribute(const char* name) const;
    // A number read from the attribute; empty when absent or malformed.
    std::optional<double> getDouble(const char* name) const;
    std::optional<std::int32_t> getInt(const char* name) const;
    // The text of a pair: the localised text of the key attribute with the literal as its
    // default when the key is present, else the literal; CR LF becomes LF. Null when neither.
    String getText(const char* literal, const char* key) const;
    // The child elements of the name (every one for null), includes expanded, in order.
    std::vector<CGUIElement> getChildren(const char* name = nullptr) const;
    // The first "details" child, when there is one.
    std::optional<CGUIElement> getDetails() const;
    // Builds the child elements other than "details" into the window.
    void buildChildrenInto(IWindow& window) const;
    // Builds this element as a child of the window.
    void buildInto(IWindow& window) const;
    // The URI of an attribute resolved against the builder's base URI; null when absent.
    P<IURI> resolveURI(const char* attribute) const;
    // The image of a URI attribute, from the image manager; null when absent.
    P<IImage> loadImage(const char* attribute) const;
    // The row and the creation arguments of the build.
    std::int32_t getLine() const;
    IValueList* getProperties() const { return m_properties; }
    bool hasNoProperties() const { return m_noProperties; }
    const TiXmlElement& xml() const { return m_element; }
    std::size_t document() const { return m_document; }

private:
    CGUIBuilder& m_builder;
    const TiXmlElement& m_element;
    std::size_t m_document;
    IValueList* m_properties;
    bool m_noProperties;
};

// A row of the component table: makes the window of an element and sets up what is its own
// (the builder applies the settings common to every component itself).
struct SGUIComponent {
    std::function<P<IWindow>(const CGUIElement&)> create;
    std::function<void(IWindow&, const CGUIElement&)> setUp;
    // The row reads the element's children itself; the builder does not build them.
    bool ownsChildren = false;
};

// The builder of XML GUI descriptions (TinyXML 1). Element and attribute names are compared
// without regard to case; the documents of files are cached by the text of their resolved
// URI. The component table holds every element name a description may use; rows without a
// maker raise the unknown-component error until their controls register one
// (registerComponent). Every failure is a framework error with a localised text, and building
// stops at the first one, releasing what was built. A description that includes itself,
// directly or through others, raises the parse error. GUI thread only; not locked.
class CGUIBuilder : public CObject, public virtual IGUIBuilder {
public:
    CGUIBuilder();
    ~CGUIBuilder() override;

    void setBaseURI(const IURI* uri) override;
    P<IURI> getBaseURI() const override;
    void loadFile(const IURI& uri) override;
    P<IWindow> build(const String& id, IWindow* parent, IValueList* properties,
                     bool noProperties) override;
    void clear() override;

    // Parses a whole description held in memory; not cached by URI. TinyXML's process-wide
    // whitespace setting is switched off for the parse and restored afterwards.
    void loadFromString(const String& text);

    // Fills (or replaces) the row of an element name.
    static void registerComponent(const std::string& name, SGUIComponent component);
    static bool isComponentName(const std::string& name);
    // The row of an element name; empty for names without a maker.
    static SGUIComponent findComponent(const std::string& name);

    // The orientation of a split panel element's "orient": "horz" (or none) 0, "vert" 1, in
    // any case; any other value raises the unknown-split-panel error. For the split panel's
    // row.
    static std::int32_t splitPanelOrientation(const CGUIElement& element);

    struct SDocument;

private:
    friend class CGUIElement;
    struct SBuild;

    std::size_t loadDocument(const P<IURI>& uri);
    std::size_t addDocument(std::unique_ptr<SDocument> document);
    void loadIncludes(std::size_t document, std::vector<std::u16string>& loading);
    void lowerCaseAttributes(TiXmlElement& element);
    P<IURI> resolve(const IURI& uri) const;
    std::size_t includedDocument(std::size_t document, const TiXmlElement& include);
    void forEachChild(std::size_t document, const TiXmlElement& parent,
                      const std::function<void(std::size_t, const TiXmlElement&)>& visit);

    P<ILayoutItem> buildElement(const CGUIElement& element, IWindow* parentWindow,
                                ILayoutGroup* parentGroup);
    P<ILayoutItem> buildStructural(const CGUIElement& element, const std::string& name,
                                   const P<ILayout>& layout, IWindow* parentWindow,
                                   ILayoutGroup* group, ILayoutGroup*& childGroup);
    P<IWindow> buildComponent(const CGUIElement& element, const std::string& name,
                              const P<ILayout>& layout, IWindow*& childParent);
    void applyCommonSettings(IWindow& window, const CGUIElement& element);
    void applyDetails(IWindow& window, const CGUIElement& details);
    void applyItemSettings(ILayoutItem& item, const CGUIElement& element, IWindow* parentWindow,
                           ILayoutGroup* parentGroup);
    void finishLinks();

    P<IURI> m_baseURI;
    std::vector<std::unique_ptr<SDocument>> m_documents;
    std::map<std::u16string, std::size_t> m_cache;
    std::vector<std::size_t> m_searchList;
    std::unique_ptr<SBuild> m_build;
};

P<IGUIBuilder> newGUIBuilder();

}  // namespace vanto::gui
