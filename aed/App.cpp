#include "aed/App.h"

#include "aed/Module.h"

namespace aed {

namespace {

std::shared_ptr<IModule>& installedAutorunModule() {
    static std::shared_ptr<IModule> module;
    return module;
}

}  // namespace

std::shared_ptr<IModule> getModule() {
    return installedAutorunModule();
}

void setModule(std::shared_ptr<IModule> module) {
    installedAutorunModule() = std::move(module);
}

bool CApp::init() {
    const std::shared_ptr<IModule> module = getModule();
    return module && module->init(*this);
}

}  // namespace aed

void vanto::TGlobalObjectCreator<aed::CApp>::create(vanto::P<aed::CApp>& out) {
    out = vanto::newObject<aed::CApp>();
}
