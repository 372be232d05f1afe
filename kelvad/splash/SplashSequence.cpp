#include "kelvad/splash/SplashSequence.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFadeStep = 8;
constexpr std::int32_t kOpaque = 255;

}  // namespace

SSplashSize splashWindowSize(SSplashSize picture, std::int32_t dpi) {
    return {static_cast<std::int32_t>(static_cast<std::int64_t>(picture.width) * dpi / 96),
            static_cast<std::int32_t>(static_cast<std::int64_t>(picture.height) * dpi / 96)};
}

std::int32_t splashPaintOpacity(std::int64_t now, std::int64_t created, std::int64_t fadeEnd) {
    if (fadeEnd <= created) {
        return kOpaque;
    }
    const std::int64_t passed =
        std::clamp<std::int64_t>(std::min(now, fadeEnd) - created, 0, fadeEnd - created);
    return static_cast<std::int32_t>(passed * kOpaque / (fadeEnd - created));
}

std::vector<std::int32_t> splashFadeOpacities() {
    std::vector<std::int32_t> steps;
    for (std::int32_t opacity = 0; opacity < kOpaque; opacity += kFadeStep) {
        steps.push_back(opacity);
    }
    return steps;
}

void runSplashShowing(ISplashHost& host, bool fade, std::int32_t displayMs, std::int32_t stepMs) {
    std::int64_t remaining = std::max(0, displayMs);
    if (fade) {
        const std::int64_t fadeStart = host.Now();
        for (const std::int32_t opacity : splashFadeOpacities()) {
            const std::int64_t start = host.Now();
            host.Draw(opacity);
            const std::int64_t took = host.Now() - start;
            if (took < stepMs) {
                host.Sleep(stepMs - took);
            }
        }
        remaining = std::max<std::int64_t>(0, remaining - (host.Now() - fadeStart));
    } else {
        host.Draw(kOpaque);
    }
    if (remaining > 0) {
        host.Sleep(remaining);
    }
}
