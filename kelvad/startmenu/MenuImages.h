#pragma once

#include <array>
#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

namespace diraredezu4 {

// Nine-patch margins of a menu picture, in pixels.
struct SImageMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const SImageMargins&) const = default;
};

// The pictures of one menu element for its states (normal, hot, pressed, open) and the margins
// with which a picture is stretched over a box.
class IImage : public virtual vanto::IBase {
public:
    // The normal picture's size, 0 without one.
    virtual std::int32_t getWidth() = 0;
    virtual std::int32_t getHeight() = 0;
    virtual SImageMargins getMargins() const = 0;
    virtual void setMargins(const SImageMargins& margins) = 0;
    // The pressed picture when pressed is asked and there is one; else the hot one when hot is
    // asked and there is one; else the open one likewise; else the normal one (may be empty).
    virtual vanto::P<vanto::gui::IImage> getImage(bool hot, bool pressed, bool open) = 0;
};

// Chooses among the four state pictures (normal, hot, pressed, open) as IImage::getImage says.
template <class T>
const T& chooseStatePicture(const T& normal, const T& hot, const T& pressed, const T& open,
                            bool isHot, bool isPressed, bool isOpen) {
    if (isPressed && pressed) {
        return pressed;
    }
    if (isHot && hot) {
        return hot;
    }
    if (isOpen && open) {
        return open;
    }
    return normal;
}

// An image set over pictures that are already loaded (the skin's pictures).
class CFixedSizeImages : public vanto::CObject, public IImage {
public:
    CFixedSizeImages(vanto::P<vanto::gui::IImage> normal, vanto::P<vanto::gui::IImage> hot,
                     vanto::P<vanto::gui::IImage> pressed = nullptr,
                     vanto::P<vanto::gui::IImage> open = nullptr);

    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    SImageMargins getMargins() const override { return m_margins; }
    void setMargins(const SImageMargins& margins) override { m_margins = margins; }
    vanto::P<vanto::gui::IImage> getImage(bool hot, bool pressed, bool open) override;

private:
    vanto::P<vanto::gui::IImage> m_hot;
    vanto::P<vanto::gui::IImage> m_normal;
    vanto::P<vanto::gui::IImage> m_pressed;
    vanto::P<vanto::gui::IImage> m_open;
    SImageMargins m_margins;
};

// A picture file loaded once and scaled for the screen's DPI: an SVG is rasterised at
// wanted size × dpi / 96 (64-bit integer division); another picture is loaded at its own size
// and resized to wanted size × factor, the factor being dpi / 96 unless the side is kept (1).
// The resize is smooth when both sides change, nearest-pixel otherwise. A file that does not
// load leaves the image empty and the scaled size equal to the wanted one; nothing is reported.
class CDpiScaledImage : public vanto::CObject {
public:
    CDpiScaledImage(const vanto::String& path, std::int32_t width, std::int32_t height,
                    bool keepWidth, bool keepHeight);

    // Loads the picture unless it is loaded already.
    void load();
    vanto::P<vanto::gui::IImage> getImage() const { return m_image; }
    std::int32_t getScaledWidth() const { return m_scaledWidth; }
    std::int32_t getScaledHeight() const { return m_scaledHeight; }
    const vanto::String& getPath() const { return m_path; }

private:
    void loadScaled();

    vanto::String m_path;
    vanto::P<vanto::gui::IImage> m_image;
    std::int32_t m_wantedWidth;
    std::int32_t m_wantedHeight;
    std::int32_t m_scaledHeight;
    std::int32_t m_scaledWidth;
    bool m_keepWidth;
    bool m_keepHeight;
};

// An image set that loads its pictures from files and scales them for the screen's DPI.
// Empty paths name no picture.
class CDpiAwareImages : public vanto::CObject, public IImage {
public:
    CDpiAwareImages(const vanto::String& normal, const vanto::String& hot,
                    const vanto::String& pressed, const vanto::String& open, std::int32_t width,
                    std::int32_t height, bool keepWidth, bool keepHeight);

    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    SImageMargins getMargins() const override { return m_margins; }
    void setMargins(const SImageMargins& margins) override { m_margins = margins; }
    vanto::P<vanto::gui::IImage> getImage(bool hot, bool pressed, bool open) override;

private:
    vanto::P<CDpiScaledImage> m_hot;
    vanto::P<CDpiScaledImage> m_normal;
    vanto::P<CDpiScaledImage> m_pressed;
    vanto::P<CDpiScaledImage> m_open;
    SImageMargins m_margins;
};

// A new scaled picture (not loaded yet).
vanto::P<CDpiScaledImage> newDpiScaledImage(const vanto::String& path, std::int32_t width,
                                            std::int32_t height, bool keepWidth, bool keepHeight);

}  // namespace diraredezu4
