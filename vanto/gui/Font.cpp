#include "vanto/gui/Font.h"

#include <atomic>

#include "vanto/core/Exception.h"

namespace vanto::gui {
namespace {

std::atomic<FontFactoryCreator> g_fontFactoryCreator{nullptr};

}  // namespace

void setFontFactoryCreator(FontFactoryCreator creator) {
    g_fontFactoryCreator.store(creator);
}

P<IFontFactory>& getFontFactory() {
    return globalObject<IFontFactory>();
}

}  // namespace vanto::gui

namespace vanto {

void TGlobalObjectCreator<gui::IFontFactory>::create(P<gui::IFontFactory>& out) {
    const gui::FontFactoryCreator creator = gui::g_fontFactoryCreator.load();
    if (!creator) {
        throw CError(String("No font factory has been registered."));
    }
    creator(out);
}

}  // namespace vanto
