/*
 * Turns a locator object into a movie entry. The text is taken from the object, mapped to a local
 * path, and the file is probed; an entry is built only when every check passes, so its constant
 * fields hold for its whole life and its getters need no further probe.
 */
#include "vorx/engine/SimpleVideoItem.h"

#include <algorithm>

#include "vorx/Populate.h"
#include "vorx/Streams.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/video/VideoProbe.h"

namespace vorx::engine {
namespace {

std::u16string wideTextOf(IString* text) {
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

// The text url carries: the text itself or the source text of a stream locator.
Ref<IString> locatorTextOf(IInterface* url) {
    // The text interface is asked first, so an object with both views answers with its own text.
    if (Ref<IString> text = query<IString>(url, kIdString)) {
        return text;
    }
    if (const Ref<IReadStreamLocator> locator =
            query<IReadStreamLocator>(url, kIdReadStreamLocator)) {
        return Ref<IString>::adopt(locator->GetSourceText());
    }
    return {};
}

}  // namespace

std::string moviePathOf(IInterface* url) {
    const Ref<IString> text = locatorTextOf(url);
    if (!text) {
        return {};
    }
    // A text that localPathOf() rejects gives an empty path, which create() treats as no movie.
    return localPathOf(std::string_view(utf8Of(wideTextOf(text.get())))).value_or(std::string());
}

CSimpleVideoItem_Impl* CSimpleVideoItem_Impl::create(IInterface* url) {
    Ref<IString> text = locatorTextOf(url);
    const std::string path = moviePathOf(url);
    if (!text || path.empty()) {
        return nullptr;
    }
    const std::optional<video::SVideoFacts> facts = video::probeVideoFile(path);
    // FFmpeg names the program-stream demuxer "mpeg"; elementary streams are "mpegvideo".
    if (!facts || facts->container != "mpeg" || facts->videoCodec.empty() || facts->fileSize <= 0) {
        return nullptr;
    }
    // The window allows for rounding around 25: 24 and 29.97 frames per second both give false.
    const bool pal = facts->frameRate > 24.5 && facts->frameRate < 25.5;
    // A negative probed duration counts as 0, so it cannot shorten the project's total.
    return new CSimpleVideoItem_Impl(std::move(text), path, std::max(0.0, facts->duration),
                                     facts->fileSize, pal);
}

CSimpleVideoItem_Impl::CSimpleVideoItem_Impl(Ref<IString> text, std::string path, double duration,
                                             int64_t size, bool pal)
    : text_(std::move(text)), path_(std::move(path)), duration_(duration), size_(size), pal_(pal) {}

}  // namespace vorx::engine
