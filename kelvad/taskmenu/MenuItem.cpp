/*
 * Holds one task menu entry and finds its pictures for the animated menu. The constructor derives
 * the hover picture's name once; GetImages later puts both names behind the host's skin folder,
 * resolves them to paths and wraps them in one image object. The outcome of the first GetImages
 * call is kept, found or not, so SetNoScale has to be called before it to have an effect.
 */
#include "kelvad/taskmenu/MenuItem.h"

#include <string>

#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

vanto::String hoverImageNameOf(const vanto::String& imageName) {
    const std::u16string name = imageName.toStdU16String();
    const std::size_t slash = name.find_last_of(u"/\\:");
    const std::u16string file = slash == std::u16string::npos ? name : name.substr(slash + 1);
    // The last dot counts: "new.big.png" gives "new.big_hover.png", and a name without a dot just
    // gets "_hover" at its end.
    const std::size_t dot = file.rfind(u'.');
    const std::u16string stem = dot == std::u16string::npos ? file : file.substr(0, dot);
    const std::u16string extension = dot == std::u16string::npos ? u"" : file.substr(dot);
    return vanto::String::copyOf((stem + u"_hover" + extension).c_str());
}

// The hover name is computed from the member m_imageName, since the parameter has been moved from;
// m_imageName must therefore stay declared before m_hoverImageName.
CMenuItem::CMenuItem(vanto::P<IMenuDescriptor> submenu, int kind, int command, vanto::String text,
                     vanto::String description, vanto::String imageName, vanto::String iconName,
                     std::int32_t imageWidth, std::int32_t imageHeight)
    : m_submenu(std::move(submenu)),
      m_kind(kind),
      m_command(command),
      m_text(std::move(text)),
      m_description(std::move(description)),
      m_imageName(std::move(imageName)),
      m_hoverImageName(hoverImageNameOf(m_imageName)),
      m_iconName(std::move(iconName)),
      m_imageWidth(imageWidth),
      m_imageHeight(imageHeight) {}

CMenuItem::~CMenuItem() = default;

void CMenuItem::SetNoScale(bool noScaleX, bool noScaleY) {
    m_noScaleX = noScaleX;
    m_noScaleY = noScaleY;
}

vanto::P<diraredezu4::IImage> CMenuItem::GetImages() {
    if (m_imagesLoaded) {
        return m_images;
    }
    m_images = nullptr;
    // Set ahead of the early returns, so a missing name, host or picture is remembered as well and
    // not looked up again.
    m_imagesLoaded = true;
    ITaskMenuHost* const host = getTaskMenuHost();
    if (m_imageName.isEmpty() || !host) {
        return m_images;
    }
    const vanto::String folder = host->GetSkinImagesFolder();
    vanto::String normalPath = folder;
    normalPath += m_imageName;
    vanto::String hoverPath = folder;
    hoverPath += m_hoverImageName;
    const vanto::String normal = resolveSkinImagePathByTypes(normalPath, true, true, true, true);
    const vanto::String hover = resolveSkinImagePathByTypes(hoverPath, true, true, true, true);
    // One of the two pictures is enough to build the image object.
    if (normal.isEmpty() && hover.isEmpty()) {
        return m_images;
    }
    m_images = vanto::newObject<diraredezu4::CDpiAwareImages>(normal, hover, vanto::String(u""),
                                                              hover, m_imageWidth, m_imageHeight,
                                                              m_noScaleX, m_noScaleY);
    return m_images;
}
