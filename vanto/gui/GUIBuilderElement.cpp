#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/gui/GUIBuilderInternals.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/ImageManager.h"

namespace vanto::gui {

CGUIElement::CGUIElement(CGUIBuilder& builder, const TiXmlElement& element, std::size_t document,
                         IValueList* properties, bool noProperties)
    : m_builder(builder),
      m_element(element),
      m_document(document),
      m_properties(properties),
      m_noProperties(noProperties) {}

std::string CGUIElement::getName() const {
    return lowerAscii(m_element.Value());
}

bool CGUIElement::hasAttribute(const char* name) const {
    return m_element.Attribute(name) != nullptr;
}

String CGUIElement::getAttribute(const char* name) const {
    const char* const value = m_element.Attribute(name);
    return value ? String::fromUTF8(value) : String(null);
}

std::optional<double> CGUIElement::getDouble(const char* name) const {
    double value = 0;
    if (m_element.QueryDoubleAttribute(name, &value) != TIXML_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> CGUIElement::getInt(const char* name) const {
    int value = 0;
    if (m_element.QueryIntAttribute(name, &value) != TIXML_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

String CGUIElement::getText(const char* literal, const char* key) const {
    const String text = getAttribute(literal);
    String result = text;
    if (hasAttribute(key)) {
        result = lookupText(getAttribute(key), text.isNull() ? String() : text);
    }
    return result.isNull() ? result : result.replaceAll("\r\n", "\n");
}

std::vector<CGUIElement> CGUIElement::getChildren(const char* name) const {
    std::vector<CGUIElement> children;
    const std::string wanted = name ? lowerAscii(name) : std::string();
    m_builder.forEachChild(
        m_document, m_element, [&](std::size_t document, const TiXmlElement& child) {
            if (!name || lowerAscii(child.Value()) == wanted) {
                children.emplace_back(m_builder, child, document, m_properties, m_noProperties);
            }
        });
    return children;
}

std::optional<CGUIElement> CGUIElement::getDetails() const {
    std::vector<CGUIElement> details = getChildren("details");
    if (details.empty()) {
        return std::nullopt;
    }
    return details.front();
}

void CGUIElement::buildChildrenInto(IWindow& window) const {
    for (const CGUIElement& child : getChildren()) {
        if (child.getName() != "details") {
            m_builder.buildElement(child, &window, nullptr);
        }
    }
}

void CGUIElement::buildInto(IWindow& window) const {
    m_builder.buildElement(*this, &window, nullptr);
}

P<IURI> CGUIElement::resolveURI(const char* attribute) const {
    const String text = getAttribute(attribute);
    if (text.isNull()) {
        return nullptr;
    }
    return m_builder.resolve(CURI(text));
}

P<IImage> CGUIElement::loadImage(const char* attribute) const {
    const P<IURI> uri = resolveURI(attribute);
    return uri ? getImageManager()->loadFromURI(*uri, nullptr, true) : nullptr;
}

std::int32_t CGUIElement::getLine() const {
    return m_element.Row();
}

}  // namespace vanto::gui
