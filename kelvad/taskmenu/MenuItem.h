#pragma once

#include <cstdint>

#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class IMenuDescriptor;

// One entry of a task menu as the model sees it.
class IMenuItem : public virtual vanto::IBase {
public:
    virtual int GetCommand() const = 0;
    virtual int GetKind() const = 0;
    virtual vanto::String GetText() const = 0;
    virtual vanto::String GetIconName() const = 0;
    virtual vanto::String GetDescription() const = 0;
    // The entry's images for the animated menu, loaded on the first call; empty without an
    // image name or when no picture is found.
    virtual vanto::P<diraredezu4::IImage> GetImages() = 0;
};

// A task item, separator, category heading or submenu entry. Its texts may hold '&' mnemonics;
// the image name names the skin picture of the animated menu (its hover picture is derived
// from it), the icon name the classic menu's small bitmap. GUI thread.
class CMenuItem : public vanto::CObject, public IMenuItem {
public:
    CMenuItem(vanto::P<IMenuDescriptor> submenu, int kind, int command, vanto::String text,
              vanto::String description, vanto::String imageName, vanto::String iconName,
              std::int32_t imageWidth, std::int32_t imageHeight);
    ~CMenuItem() override;

    int GetCommand() const override { return m_command; }
    int GetKind() const override { return m_kind; }
    vanto::String GetText() const override { return m_text; }
    vanto::String GetIconName() const override { return m_iconName; }
    vanto::String GetDescription() const override { return m_description; }
    vanto::P<diraredezu4::IImage> GetImages() override;

    const vanto::P<IMenuDescriptor>& GetSubmenu() const { return m_submenu; }
    void SetNoScale(bool noScaleX, bool noScaleY);
    const vanto::String& GetImageName() const { return m_imageName; }
    const vanto::String& GetHoverImageName() const { return m_hoverImageName; }
    std::int32_t GetImageWidth() const { return m_imageWidth; }
    std::int32_t GetImageHeight() const { return m_imageHeight; }

private:
    vanto::P<IMenuDescriptor> m_submenu;
    int m_kind;
    int m_command;
    vanto::String m_text;
    vanto::String m_description;
    vanto::String m_imageName;
    vanto::String m_hoverImageName;
    vanto::String m_iconName;
    std::int32_t m_imageWidth;
    std::int32_t m_imageHeight;
    vanto::P<diraredezu4::IImage> m_images;
    bool m_noScaleX = false;
    bool m_noScaleY = false;
    bool m_imagesLoaded = false;
};

// The hover picture's name of an image name: its file name with "_hover" before the
// extension; a folder in front is dropped ("a/new.png" gives "new_hover.png").
vanto::String hoverImageNameOf(const vanto::String& imageName);
