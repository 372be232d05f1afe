#pragma once

#include <cstdint>

#include "vanto/core/Object.h"

namespace zub_manager2 {

// The binding to the maker's internet services as the dialogs see it: whether the services
// offer more languages, and their numbered links (13: more languages). This build binds no
// service: language support is off and no link has an address, so openLink opens nothing.
// Reference counted; any thread.
class CZubInetManager : public vanto::CObject {
public:
    static constexpr std::int32_t kLinkAdditionalLanguages = 13;

    virtual bool isLanguageSupportEnabled() { return false; }
    // Opens the link of the number with the desktop; false when the link has no address.
    virtual bool openLink(std::int32_t linkNumber);
};

}  // namespace zub_manager2
