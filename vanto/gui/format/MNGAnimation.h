#pragma once

#include <cstdint>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Animation.h"
#include "vanto/gui/format/MNGAnimationContext.h"

namespace vanto::gui::format::mng {

// One PNG, JNG or MNG file, kept as its bytes in memory with the canvas size of its header, and
// played through states that each decode the bytes in a display context of their own. All
// states of a still image share one context, which the animation keeps. Loaded once on one
// thread, then read-only; states belong to the thread that uses them.
//
// Errors: load gives false for a stream that is not a PNG, JNG or MNG file or has no usable
// header, and passes the stream's errors on; errors in the image data surface as CMNGError when
// a state is made or advanced.
class CMNGAnimation : public CObject, public virtual IAnimation {
public:
    // Reads the stream from where it stands to its end.
    bool load(IInStream& stream);
    // Forgets the file: no bytes, no shared context, size 0 × 0.
    void reset();
    // The context for a new state: the shared one of a still image, else a new one.
    P<CMNGAnimationContext> acquireContext();

    CSize getSize() const override;
    bool isOpaque() const override { return false; }
    P<IAnimationState> createState() override;

    // The libmng callbacks of load reach the animation through these.
    bool readSome(void* buffer, std::uint32_t count, std::uint32_t& read) noexcept;
    void onError(const char* text) noexcept;
    void onHeader(std::uint32_t width, std::uint32_t height) noexcept;

private:
    void append(const void* bytes, std::int32_t count);

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    IInStream* m_source = nullptr;  // only while load runs
    P<IMemoryBlock> m_bytes;
    String m_errorText;
    bool m_needsProbe = true;
    P<CMNGAnimationContext> m_sharedContext;
};

// One playback position of an MNG animation: its own display context (or the still image's
// shared one). One thread.
class CMNGAnimationState : public CObject, public virtual IAnimationState {
public:
    CMNGAnimationState(const P<CMNGAnimation>& animation, const P<CMNGAnimationContext>& context);

    P<IAnimation> getAnimation() const override { return m_animation; }
    void reset() override;
    bool advance() override;
    std::int64_t getDelay() const override;
    void draw(IDraw& surface, CPoint position, const CRect* source, bool flag) override;
    P<IImage> getImage() const override;

    const P<CMNGAnimationContext>& getContext() const { return m_context; }

private:
    P<CMNGAnimation> m_animation;
    P<CMNGAnimationContext> m_context;
};

}  // namespace vanto::gui::format::mng
