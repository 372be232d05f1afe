#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "graphics/RealRect.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

class wxBitmap;
class wxXmlNode;

namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
class TEffectGraphicsContext;
}  // namespace graphics

namespace graphics::animation {

// An animated picture of a graphic document: a sequence of frames with their delays and a loop
// flag. The element that shows it does the timing and moves through the frames with reset and
// next; the playing flag only chooses what paint draws (the current frame while playing, the
// first frame otherwise). An animation writes itself into the document's XML, its frames
// going to a resource store, and reads itself back; its kind's name is written as the XML's
// "type". A new animation is not playing, does not loop and stands at frame 0. Frames handed
// out stay the animation's and are valid until its frames change. GUI thread.
class IAnimation : public virtual vanto::IBase {
public:
    // Back to the first frame.
    virtual void reset() = 0;
    // On to the following frame; false, without a move, at the last frame.
    virtual bool next() = 0;
    // Ready to draw; null without frames.
    virtual const wxBitmap* getFirstFrame() = 0;
    virtual const wxBitmap* getCurrentFrame() = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool getLoop() = 0;
    // Milliseconds the current frame stays.
    virtual int getDelay() = 0;
    // Removes all frames.
    virtual void clear() = 0;
    virtual bool isEmpty() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore& store) = 0;
    virtual void readXml(wxXmlNode* node, IResourceInputStore& store) = 0;
    virtual void play() = 0;
    virtual bool isPlaying() = 0;
    virtual void stop() = 0;
    // Draws into the rectangle (document pixels of the context).
    virtual void paint(TEffectGraphicsContext& context, const CRealRect& rectangle) = 0;
    // A new, empty animation of the same kind (documents are read into one).
    virtual vanto::P<IAnimation> createNew() = 0;
    virtual wxString getTypeName() = 0;
    // The pixel size the frames will be drawn at.
    virtual void setSize(const wxSize& size) = 0;
};

}  // namespace graphics::animation
