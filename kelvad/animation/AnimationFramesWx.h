#pragma once

#include <map>

#include <wx/gdicmn.h>

#include "kelvad/animation/FrameSet.h"
#include "kelvad/app/WxBitmapObject.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// A page animation as wx bitmaps for the wx panels: the same frames as CAnimationFrames (see
// CFrameSet), each handed out as a CwxBitmapObject. The frame files are decoded by wx. The
// pictures are composed off the GUI thread as pixels; the bitmaps are made on the GUI thread,
// once per composed frame.
class CAnimationFramesWx : public vanto::CObject {
public:
    CAnimationFramesWx(const vanto::String& pattern, bool loopDefault);
    CAnimationFramesWx(const vanto::String& pattern, bool loopDefault, SFrameSetSources sources);

    int GetFrameCount() { return m_set.frameCount(); }
    // Loads the set first.
    wxSize GetFrameSize();
    // The composed frame of the index at exactly that size, or empty. GUI thread.
    vanto::P<CwxBitmapObject> GetFrame(int index, const wxSize& size);
    vanto::String GetName() const { return vanto::String::fromUTF8Bytes(m_set.name()); }
    bool GetLoopDefault() const { return m_set.loopDefault(); }

    CFrameSet& GetFrameSet() { return m_set; }

private:
    CFrameSet m_set;
    // The bitmap of each index with the composed picture it was made from.
    struct SBitmap {
        vanto::P<vanto::gui::IImage> picture;
        vanto::P<CwxBitmapObject> bitmap;
    };
    std::map<int, SBitmap> m_bitmaps;
};

vanto::P<CAnimationFramesWx> createAnimationFramesWx(const vanto::String& pattern,
                                                     bool loopDefault);

// The application's sources with the frame files decoded by wx.
SFrameSetSources applicationFrameSourcesWx();
