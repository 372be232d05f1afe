#include "html/win32/HtmlStyle.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace html::win32 {

namespace {

std::optional<std::int32_t> pixels(const vanto::String& text) {
    const std::string value = text.toStdString();
    if (value.size() < 3 || value.compare(value.size() - 2, 2, "px") != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() - 2) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::trunc(number));
}

}  // namespace

vanto::String CHtmlStyle::getDisplay() const {
    return m_handle.getText("display", vanto::String(""));
}

vanto::String CHtmlStyle::getVisibility() const {
    return m_handle.getText("visibility", vanto::String(""));
}

TSize CHtmlStyle::getPixelSize() const {
    const std::optional<std::int32_t> width = pixels(getWidth());
    const std::optional<std::int32_t> height = pixels(getHeight());
    if (!width || !height) {
        return {0, 0};
    }
    return {*width, *height};
}

vanto::String CHtmlStyle::getWidth() const {
    return m_handle.getText("width", vanto::String(""));
}

vanto::String CHtmlStyle::getHeight() const {
    return m_handle.getText("height", vanto::String(""));
}

vanto::String CHtmlStyle::getMaxWidth() const {
    return m_handle.getText("maxWidth", vanto::String(""));
}

vanto::String CHtmlStyle::getMaxHeight() const {
    return m_handle.getText("maxHeight", vanto::String(""));
}

}  // namespace html::win32
