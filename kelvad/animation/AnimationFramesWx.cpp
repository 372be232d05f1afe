/*
 * Hands out composed frames as wx bitmaps. The frame set does the loading and composing with a wx
 * decoder in its sources, and this class adds a cache of one converted bitmap per index.
 */
#include "kelvad/animation/AnimationFramesWx.h"

#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/util/ImageConversion.h"

namespace {

// wx images load without the display, so any thread may decode.
vanto::P<vanto::gui::IImage> decodeWithWx(const std::string& path) {
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk()) {
        return {};
    }
    return fromWxImage(image, vanto::gui::CRGBAPixelFormat::bgra32());
}

}  // namespace

SFrameSetSources applicationFrameSourcesWx() {
    SFrameSetSources sources = applicationFrameSources();
    // Only the decoder is replaced; folders, background and colour stay those of the application.
    sources.decode = decodeWithWx;
    return sources;
}

CAnimationFramesWx::CAnimationFramesWx(const vanto::String& pattern, bool loopDefault)
    : CAnimationFramesWx(pattern, loopDefault, applicationFrameSourcesWx()) {}

CAnimationFramesWx::CAnimationFramesWx(const vanto::String& pattern, bool loopDefault,
                                       SFrameSetSources sources)
    : m_set(pattern.toStdString(), loopDefault, std::move(sources)) {}

wxSize CAnimationFramesWx::GetFrameSize() {
    // Called for its effect of loading the set, without which the size would still be 0 x 0.
    m_set.frameCount();
    const vanto::CSize size = m_set.frameSize();
    return {size.width, size.height};
}

vanto::P<CwxBitmapObject> CAnimationFramesWx::GetFrame(int index, const wxSize& size) {
    const vanto::P<vanto::gui::IImage> picture =
        m_set.frame(index, size.GetWidth(), size.GetHeight());
    if (!picture) {
        // The old bitmap must not outlive the frame it was made from.
        m_bitmaps.erase(index);
        return {};
    }
    SBitmap& entry = m_bitmaps[index];
    // A repaint that gets the same picture back reuses its bitmap. Another picture for the index
    // replaces the entry, so a bitmap of an earlier size is not kept beside the new one.
    if (entry.picture != picture) {
        entry.picture = picture;
        entry.bitmap = vanto::newObject<CwxBitmapObject>(wxBitmap(toWxImage(*picture)));
    }
    return entry.bitmap;
}

vanto::P<CAnimationFramesWx> createAnimationFramesWx(const vanto::String& pattern,
                                                     bool loopDefault) {
    return vanto::newObject<CAnimationFramesWx>(pattern, loopDefault);
}
