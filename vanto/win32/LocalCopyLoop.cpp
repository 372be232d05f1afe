#include "vanto/win32/LocalCopyLoop.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "vanto/data/StreamErrors.h"

namespace vanto::win32 {

bool copyForLocalFile(IInStream& input, IOutStream& output, const IURI& target,
                      ICopyLocalProgessListener* listener, std::int32_t idleLimitMs) {
    using Clock = std::chrono::steady_clock;
    std::vector<char> buffer(kLocalCopyChunk);
    Clock::time_point lastData = Clock::now();
    while (!input.isEndOfStream()) {
        const std::int32_t count = input.read(buffer.data(), kLocalCopyChunk);
        if (count > 0 && listener &&
            !listener->onCopyLocalProgress(target, static_cast<std::uint64_t>(input.getPosition()),
                                           static_cast<std::uint64_t>(input.getSize()))) {
            return false;
        }
        if (count <= 0) {
            if (Clock::now() - lastData >= std::chrono::milliseconds(idleLimitMs)) {
                const P<IURI> uri = input.getURI();
                throw CStreamError(String("The source stopped delivering data before its end: "
                                          "%URI%"),
                                   uri.get());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kLocalCopyRetryMs));
            continue;
        }
        lastData = Clock::now();
        output.write(buffer.data(), count);
    }
    return true;
}

String numberedFileName(const String& name, std::uint32_t number) {
    const std::u16string text = name.toStdU16String();
    std::size_t dot = text.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0) {
        dot = text.size();
    }
    const std::u16string digits = String::fromInt64(number).toStdU16String();
    const std::u16string result = text.substr(0, dot) + u"-" + digits + text.substr(dot);
    return String(result.data(), static_cast<std::int32_t>(result.size()));
}

}  // namespace vanto::win32
