#pragma once
// What the medium information panel asks of the application beyond the helpers' host
// (kelvad/util/UtilHost.h: skin pictures) and the support services (the run report): the
// display name of a disc type, the size class of a medium, and the address of the M-Disc
// drive-compatibility page (a setting). The application registers itself with
// setMediaInfoHost while it lives; tests register a fake. Without a host the panel names disc
// types by the engine's names, knows no size class and uses the default address. GUI thread.

#include <cstdint>
#include <string>

// The outside party's M-Disc drive-compatibility page, the setting's default.
inline constexpr const char16_t* kDefaultMDiscCompatibilityPage = u"https://www.mdisc.com/m-ready/";

class IMediaInfoHost {
public:
    virtual ~IMediaInfoHost() = default;

    // The long display name of an engine disc type in the current language.
    virtual std::u16string GetDiscTypeName(std::int32_t discType) = 0;
    // The application's size class of a medium of the type and capacity in bytes (6 and 7:
    // Blu-ray of three and four layers); -1 when it knows none.
    virtual std::int32_t GetDiscSizeClass(std::int32_t discType, std::int64_t capacityBytes) = 0;
    // The address of the M-Disc drive-compatibility page.
    virtual std::u16string GetMDiscCompatibilityPage() = 0;
};

IMediaInfoHost* getMediaInfoHost();
void setMediaInfoHost(IMediaInfoHost* host);
