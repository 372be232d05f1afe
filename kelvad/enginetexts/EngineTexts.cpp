/*
 * Converts between plain UTF-16 strings and the engine's text objects, and lets the engine manager
 * translate between local paths and locators. Each call fetches the manager anew and releases it
 * on return, and each has a fallback for when there is none.
 */
#include "kelvad/enginetexts/EngineTexts.h"

#include <cstdint>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/util/PathText.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"

namespace {

vorx::Ref<vorx::IManager> engineManager() {
    return vorx::Ref<vorx::IManager>::adopt(GetLegacyManager());
}

vorx::Ref<vorx::IString> textObject(vorx::IManager& manager, const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(manager.CreateString(text.c_str(), -1));
}

}  // namespace

std::u16string engineTextOf(vorx::IString* text) {
    const char16_t* const wide = text ? text->GetWideText() : nullptr;
    // The length comes from the object and not from a search for the terminating zero, so a zero
    // inside the text does not cut it.
    return wide ? std::u16string(wide, static_cast<std::size_t>(text->GetLength()))
                : std::u16string();
}

vorx::IString* makeEngineUrl(const std::u16string& pathOrUrl) {
    const auto manager = engineManager();
    if (!manager) {
        return nullptr;
    }
    return textObject(*manager, pathOrUrl).detach();
}

std::u16string engineUrlText(const std::u16string& pathOrUrl) {
    const auto manager = engineManager();
    if (!manager) {
        return pathOrUrl;
    }
    const auto text = textObject(*manager, pathOrUrl);
    const auto path = vorx::Ref<vorx::IString>::adopt(manager->GetLocalPathText(text.get()));
    return path ? engineTextOf(path.get()) : pathOrUrl;
}

std::u16string engineUrlTextOf(vorx::IString* pathOrUrl) {
    const auto manager = engineManager();
    if (!manager || !pathOrUrl) {
        return engineTextOf(pathOrUrl);
    }
    const auto path = vorx::Ref<vorx::IString>::adopt(manager->GetLocalPathText(pathOrUrl));
    // Falls back to the caller's own object, whose reference is neither taken nor released here.
    return engineTextOf(path ? path.get() : pathOrUrl);
}

std::u16string engineUrlDisplayText(const std::u16string& path) {
    // Done before the manager is looked for, so the fallback is absolute too.
    const std::u16string absolute = toAbsolutePath(path);
    const auto manager = engineManager();
    if (!manager) {
        return absolute;
    }
    const auto text = textObject(*manager, absolute);
    const auto locator = vorx::Ref<vorx::IString>::adopt(manager->GetPathLocatorText(text.get()));
    // A locator the engine does not supply gives an empty text here, not the path.
    return engineTextOf(locator.get());
}
