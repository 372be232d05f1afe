#pragma once

#include <wx/bitmap.h>
#include <wx/filename.h>

#include <memory>
#include <vector>

#include "graphics/animation/IAnimation.h"
#include "vanto/core/Object.h"

namespace graphics::animation {

// The animation kind "gif": an animated GIF file turned at load into fully composed frames of
// the file's screen size (composeGifFrames), each with its own delay. Playing only picks a
// stored frame; drawing scales it to the rectangle with bicubic interpolation. Frames are
// written with the store's current lossless setting. GUI thread; raises nothing.
class CGIFAnimation : public vanto::CObject, public IAnimation {
public:
    CGIFAnimation();
    ~CGIFAnimation() override;

    static vanto::P<CGIFAnimation> create();

    // Replaces the frames by those of the GIF file; false, with nothing changed, when the file
    // does not decode as GIF.
    virtual bool load(const wxFileName& file);

    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    int getIndex() const { return m_index; }
    // The delay of a frame; 0 for an index out of range.
    int getFrameDelay(int index) const;

    // IAnimation
    void reset() override { m_index = 0; }
    bool next() override;
    const wxBitmap* getFirstFrame() override;
    const wxBitmap* getCurrentFrame() override;
    void setLoop(bool loop) override { m_loop = loop; }
    bool getLoop() override { return m_loop; }
    // The current frame's delay; 0 without frames.
    int getDelay() override { return getFrameDelay(m_index); }
    void clear() override;
    bool isEmpty() override { return m_frames.empty(); }
    int getWidth() override { return m_size.x; }
    int getHeight() override { return m_size.y; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;
    void play() override { m_playing = true; }
    bool isPlaying() override { return m_playing; }
    void stop() override { m_playing = false; }
    void paint(TEffectGraphicsContext& context, const CRealRect& rectangle) override;
    vanto::P<IAnimation> createNew() override;
    wxString getTypeName() override { return "gif"; }
    // Frames keep the file's size and are scaled when drawn.
    void setSize(const wxSize&) override {}

private:
    std::vector<std::unique_ptr<wxBitmap>> m_frames;
    wxSize m_size{0, 0};
    std::vector<int> m_delays;
    bool m_loop = false;
    bool m_playing = false;
    int m_index = 0;
};

}  // namespace graphics::animation
