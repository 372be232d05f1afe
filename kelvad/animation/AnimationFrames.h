#pragma once

#include <string>

#include "kelvad/animation/FrameSet.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

// A page animation as framework images: the frame files of a pattern such as "busy_*" from
// the skin's animations folder, composed over the skin's "anim_background" at the size the
// control asks for (see CFrameSet). Shared by reference between the page that makes it and
// the control that plays it; the calls come under that control's lock.
class CAnimationFrames : public vanto::CObject {
public:
    // Nothing is read until the first query. Without sources the running application's skin
    // folders, background picture and colour are used.
    CAnimationFrames(const vanto::String& pattern, bool loopDefault);
    CAnimationFrames(const vanto::String& pattern, bool loopDefault, SFrameSetSources sources);

    // Loads the set when needed; the number of frame files (0 when nothing matched).
    int GetFrameCount() { return m_set.frameCount(); }
    // The size of the first frame file; 0 x 0 until the set is loaded (ask the count first).
    vanto::CSize GetFrameSize() const { return m_set.frameSize(); }
    // The composed frame of the index at exactly width x height, or empty. GUI thread.
    vanto::P<vanto::gui::IImage> GetFrame(int index, int width, int height) {
        return m_set.frame(index, width, height);
    }
    // The name of the skin's animation settings: the pattern without its last two characters.
    vanto::String GetName() const { return vanto::String::fromUTF8Bytes(m_set.name()); }
    bool GetLoopDefault() const { return m_set.loopDefault(); }

    CFrameSet& GetFrameSet() { return m_set; }

private:
    CFrameSet m_set;
};

// A new frame set of the pattern over the running application's skin.
vanto::P<CAnimationFrames> createAnimationFrames(const vanto::String& pattern, bool loopDefault);

// The sources of frame sets in the running application: the active and the fallback skin's
// animations folders, the framework's picture loaders, the skin image "anim_background" with
// its fallback search and the control skin's form background colour (the button face colour
// without a control skin).
SFrameSetSources applicationFrameSources();
