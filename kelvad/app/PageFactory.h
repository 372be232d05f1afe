#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/MainPageHost.h"

class CKelvadApp;
class IModuleManager;

// What a task page or page callback is made with: the numbers and texts its class takes, and
// the application objects it is handed, by role (see the role names below).
struct SPageArgs {
    std::vector<std::int32_t> values;
    std::vector<std::u16string> texts;
    std::vector<std::string> objects;

    bool operator==(const SPageArgs&) const = default;
};

// Roles of the application objects a page may be handed.
inline constexpr const char* kObjAudioConverter1 = "audioConverter1";
inline constexpr const char* kObjAudioConverter2 = "audioConverter2";
inline constexpr const char* kObjProjectImageFormats = "projectImageFormats";
inline constexpr const char* kObjDiscImageFormats = "discImageFormats";
inline constexpr const char* kObjMultiformatSettings = "multiformatSettings";

// The page classes, page-callback classes and module kinds that the subsystems of the program
// register, and the making of them by name (or kind). The registry itself owns nothing it
// makes: pages and callbacks go to the application object, module managers to the loader.
// Registration happens once at start-up (or in a test); GUI thread only. A factory's exception
// passes to the caller.
class CPageFactoryRegistry {
public:
    using PageFactory =
        std::function<std::unique_ptr<IMainPage>(CKelvadApp& app, const SPageArgs& args)>;
    using CallbackFactory = std::function<std::unique_ptr<IPageCallbackHandler>(
        CKelvadApp& app, const SPageArgs& args)>;
    using ModuleFactory = std::function<std::shared_ptr<IModuleManager>(CKelvadApp& app)>;

    // A later registration of the same name or kind replaces the earlier one.
    void registerPage(const std::string& className, PageFactory factory);
    void registerCallback(const std::string& className, CallbackFactory factory);
    void registerModule(std::int32_t kind, ModuleFactory factory);

    bool hasPage(const std::string& className) const;
    bool hasCallback(const std::string& className) const;
    bool hasModule(std::int32_t kind) const;

    // Null when the class or kind is not registered (or the factory made nothing).
    std::unique_ptr<IMainPage> makePage(const std::string& className, CKelvadApp& app,
                                        const SPageArgs& args) const;
    std::unique_ptr<IPageCallbackHandler> makeCallback(const std::string& className,
                                                       CKelvadApp& app,
                                                       const SPageArgs& args) const;
    std::shared_ptr<IModuleManager> makeModule(std::int32_t kind, CKelvadApp& app) const;

private:
    std::map<std::string, PageFactory> m_pages;
    std::map<std::string, CallbackFactory> m_callbacks;
    std::map<std::int32_t, ModuleFactory> m_modules;
};
