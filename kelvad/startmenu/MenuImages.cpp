#include "kelvad/startmenu/MenuImages.h"

#include <exception>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/RGBAImage.h"

namespace diraredezu4 {

namespace {

// Resize mode of the RGBA image: 0 nearest pixel, 2 smooth.
constexpr std::int32_t kResizeNearest = 0;
constexpr std::int32_t kResizeSmooth = 2;

bool endsWithSvg(const vanto::String& text) {
    const std::string utf8 = text.toStdString();
    if (utf8.size() < 3) {
        return false;
    }
    std::string tail = utf8.substr(utf8.size() - 3);
    for (char& c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tail == "svg";
}

}  // namespace

// ---- CFixedSizeImages ----

CFixedSizeImages::CFixedSizeImages(vanto::P<vanto::gui::IImage> normal,
                                   vanto::P<vanto::gui::IImage> hot,
                                   vanto::P<vanto::gui::IImage> pressed,
                                   vanto::P<vanto::gui::IImage> open)
    : m_hot(std::move(hot)),
      m_normal(std::move(normal)),
      m_pressed(std::move(pressed)),
      m_open(std::move(open)) {}

std::int32_t CFixedSizeImages::getWidth() {
    return m_normal ? m_normal->getSize().width : 0;
}

std::int32_t CFixedSizeImages::getHeight() {
    return m_normal ? m_normal->getSize().height : 0;
}

vanto::P<vanto::gui::IImage> CFixedSizeImages::getImage(bool hot, bool pressed, bool open) {
    return chooseStatePicture(m_normal, m_hot, m_pressed, m_open, hot, pressed, open);
}

// ---- CDpiScaledImage ----

CDpiScaledImage::CDpiScaledImage(const vanto::String& path, std::int32_t width, std::int32_t height,
                                 bool keepWidth, bool keepHeight)
    : m_path(path),
      m_wantedWidth(width),
      m_wantedHeight(height),
      m_scaledHeight(height),
      m_scaledWidth(width),
      m_keepWidth(keepWidth),
      m_keepHeight(keepHeight) {}

void CDpiScaledImage::load() {
    if (m_image) {
        return;
    }
    try {
        loadScaled();
    } catch (...) {
        m_scaledHeight = m_wantedHeight;
        m_scaledWidth = m_wantedWidth;
        m_image = nullptr;
    }
}

void CDpiScaledImage::loadScaled() {
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(m_path);
    const std::int64_t dpi = vanto::gui::getScreenDpi();
    if (endsWithSvg(uri->toString())) {
        m_scaledHeight = static_cast<std::int32_t>(std::int64_t{m_wantedHeight} * dpi / 96);
        m_scaledWidth = static_cast<std::int32_t>(std::int64_t{m_wantedWidth} * dpi / 96);
        const auto options = vanto::newObject<vanto::CValueList>();
        options->setInt(vanto::String(u"width"), m_scaledWidth);
        options->setInt(vanto::String(u"height"), m_scaledHeight);
        m_image = vanto::gui::getImageManager()->loadFromURI(*uri, options.get(), false);
        return;
    }
    vanto::P<vanto::gui::IImage> image =
        vanto::gui::getImageManager()->loadFromURI(*uri, nullptr, false);
    auto* rgba = vanto::strictCast<vanto::gui::IRGBAImage>(image);
    if (rgba != nullptr) {
        const double xFactor = m_keepWidth ? 1.0 : static_cast<double>(dpi) / 96.0;
        const double yFactor = m_keepHeight ? 1.0 : static_cast<double>(dpi) / 96.0;
        const vanto::CSize size = rgba->getSize();
        const double iw = size.width;
        const double ih = size.height;
        m_scaledHeight = static_cast<std::int32_t>(ih * yFactor * (m_wantedHeight / ih));
        m_scaledWidth = static_cast<std::int32_t>(iw * xFactor * (m_wantedWidth / iw));
        const bool both = size.width != m_scaledWidth && size.height != m_scaledHeight;
        rgba->resize(m_scaledWidth, m_scaledHeight, both ? kResizeSmooth : kResizeNearest);
    }
    m_image = image;
}

vanto::P<CDpiScaledImage> newDpiScaledImage(const vanto::String& path, std::int32_t width,
                                            std::int32_t height, bool keepWidth, bool keepHeight) {
    return vanto::newObject<CDpiScaledImage>(path, width, height, keepWidth, keepHeight);
}

// ---- CDpiAwareImages ----

CDpiAwareImages::CDpiAwareImages(const vanto::String& normal, const vanto::String& hot,
                                 const vanto::String& pressed, const vanto::String& open,
                                 std::int32_t width, std::int32_t height, bool keepWidth,
                                 bool keepHeight) {
    const auto make = [&](const vanto::String& path) -> vanto::P<CDpiScaledImage> {
        if (path.isEmpty()) {
            return nullptr;
        }
        return newDpiScaledImage(path, width, height, keepWidth, keepHeight);
    };
    m_normal = make(normal);
    m_hot = make(hot);
    m_pressed = make(pressed);
    m_open = make(open);
    for (CDpiScaledImage* picture : {m_hot.get(), m_normal.get(), m_pressed.get(), m_open.get()}) {
        if (picture != nullptr) {
            picture->load();
        }
    }
}

std::int32_t CDpiAwareImages::getWidth() {
    if (!m_normal) {
        return 0;
    }
    const vanto::P<vanto::gui::IImage> image = m_normal->getImage();
    return image ? image->getSize().width : m_normal->getScaledWidth();
}

std::int32_t CDpiAwareImages::getHeight() {
    if (!m_normal) {
        return 0;
    }
    const vanto::P<vanto::gui::IImage> image = m_normal->getImage();
    return image ? image->getSize().height : m_normal->getScaledHeight();
}

vanto::P<vanto::gui::IImage> CDpiAwareImages::getImage(bool hot, bool pressed, bool open) {
    const vanto::P<CDpiScaledImage>& chosen =
        chooseStatePicture(m_normal, m_hot, m_pressed, m_open, hot, pressed, open);
    return chosen ? chosen->getImage() : nullptr;
}

}  // namespace diraredezu4
