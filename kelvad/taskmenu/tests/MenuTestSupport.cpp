#include "kelvad/taskmenu/tests/MenuTestSupport.h"

#include <cstring>
#include <stdexcept>

namespace menutest {
namespace {

char16_t* copyText(const std::u16string& text) {
    auto* const out = new char16_t[text.size() + 1];
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return out;
}

}  // namespace

SFakeServices& fakeServices() {
    static SFakeServices services;
    return services;
}

vanto::P<zub_manager2::CZubInetManager> makeFakeBinding() {
    zub_manager2::SovrelLibrary library = zub_manager2::linkedSovrelLibrary();
    library.FreeWideString = [](char16_t* text) { delete[] text; };
    library.GetMenuItemsTextByMenuID = [](std::int32_t id) -> char16_t* {
        const auto found = fakeServices().serverTexts.find(id);
        return found == fakeServices().serverTexts.end() ? nullptr : copyText(found->second);
    };
    library.GetInAppMessageCount = []() -> std::int32_t {
        if (fakeServices().throwOnMessages) {
            throw std::runtime_error("message store unreadable");
        }
        return static_cast<std::int32_t>(fakeServices().messages.size());
    };
    library.GetInAppMessageType = [](std::int32_t index) {
        return fakeServices().messages.at(static_cast<std::size_t>(index)).type;
    };
    library.GetInAppMessageText = [](std::int32_t index) {
        return copyText(fakeServices().messages.at(static_cast<std::size_t>(index)).text);
    };
    library.GetInAppMessageName = [](std::int32_t index) {
        return copyText(fakeServices().messages.at(static_cast<std::size_t>(index)).name);
    };
    library.ChannelsGetCount = []() {
        return static_cast<std::int32_t>(fakeServices().channels.size());
    };
    library.ChannelsGetEnabled = [](const char16_t* name) -> std::int32_t {
        return fakeServices().channels.count(name) ? 1 : 0;
    };
    return vanto::newObject<zub_manager2::CZubInetManager>(zub_manager2::ProductFacts{}, library);
}

}  // namespace menutest
