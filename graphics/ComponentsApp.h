#pragma once

#include <vector>

#include "graphics/ComponentsProviders.h"
#include "graphics/ImageProvider.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics::components {

// The graphic editors' process-wide application object (vanto::globalObject): the picture
// sources the host registers at start-up, in registration order (the order of their menu
// entries), and the host's help and dialog providers (borrowed: the host keeps them alive
// while they are set and sets none before they go). GUI thread; raises nothing.
class CApp : public vanto::CObject {
public:
    // The command id of the first source's menu entry; source i has kFirstProviderCommand + i.
    static constexpr int kFirstProviderCommand = 1007;

    void addImageProvider(const vanto::P<IImageProvider>& provider);
    int getImageProviderCount() const { return static_cast<int>(m_providers.size()); }
    // The source at the index (0 ... count - 1).
    vanto::P<IImageProvider> getImageProvider(int index) const;
    // The first source, in registration order, with the number; null when there is none.
    vanto::P<IImageProvider> findImageProvider(int id) const;

    void setHelpProvider(IHelpProvider* provider) { m_helpProvider = provider; }
    IHelpProvider* getHelpProvider() const { return m_helpProvider; }
    void setDialogProvider(IDialogProvider* provider) { m_dialogProvider = provider; }
    IDialogProvider* getDialogProvider() const { return m_dialogProvider; }

private:
    std::vector<vanto::P<IImageProvider>> m_providers;
    IHelpProvider* m_helpProvider = nullptr;
    IDialogProvider* m_dialogProvider = nullptr;
};

}  // namespace graphics::components

template <>
struct vanto::TGlobalObjectCreator<graphics::components::CApp> {
    static void create(vanto::P<graphics::components::CApp>& out);
};
