#pragma once
// The autorun editor as its host sees it: its set-up from the application object and its four
// panels. The editor module installs its implementation (setModule) together with its volume
// producers (aed/data/VolumeProducer.h); without one the autorun host is not made.

#include <memory>

class wxWindow;

namespace aed {

class CApp;
class CEditorPage;
class CSimplePage;
class CSplashPage;
class CStartPage;

// GUI thread only.
class IModule {
public:
    virtual ~IModule() = default;
    // Takes the application object's values and sets the module up; false when it cannot run.
    virtual bool init(const CApp& app) = 0;
    // The panels, each new with the parent (owned by its wx parent).
    virtual CStartPage* createStartPage(wxWindow* parent) = 0;
    virtual CSimplePage* createSimplePage(wxWindow* parent) = 0;
    virtual CSplashPage* createSplashPage(wxWindow* parent) = 0;
    virtual CEditorPage* createEditorPage(wxWindow* parent) = 0;
};

// The installed module (none before the module installs itself).
std::shared_ptr<IModule> getModule();
void setModule(std::shared_ptr<IModule> module);

}  // namespace aed
