#pragma once

#include <wx/filename.h>
#include <wx/image.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "graphics/animation/IAnimation.h"
#include "vanto/core/Object.h"

namespace graphics::animation {

// The frame animation: frames from an animation archive, from a document's XML or added one
// by one, shown with one delay per frame. Because the animation may be drawn at any size, a
// size change (setSize, or paint at a new size) starts one rescaling task per frame on the
// scaling pool, and a frame getter waits only for the frame it needs.
//
// Frames are kept as immutable pictures shared with the tasks (and with other animations
// that appended them), so a task never outlives what it reads; a size change or a change of
// the frame list makes the tasks of the old size answer at once with nothing. Scaled frames
// belong to the animation. Until a size is set the getters give the frames at their own size.
// GUI thread, except the tasks; raises nothing.
class CAnimation : public vanto::CObject, public IAnimation {
public:
    // The entry of an animation archive that holds its settings.
    static constexpr const char* kSettingsEntry = "animation.xml";
    // Frame numbers larger than this are taken as this (frame names with long digit runs).
    static constexpr std::int64_t kMaxFrameNumber = 999999999999999999;

    // delay: milliseconds per frame; 0 or less spreads one second over the frames.
    explicit CAnimation(int delay);
    ~CAnimation() override;

    static vanto::P<CAnimation> create(int delay);

    // Replaces the frames by the pictures of the archive (a zip file), in the order of the
    // numbers in their entry names, each fitted into maximumSize unless that is (-1, -1); the
    // "delay" of its "animation.xml" becomes the delay when it is above 0. True when the
    // animation then has a frame.
    bool load(const wxFileName& archive, const wxSize& maximumSize);
    // Appends a frame; with owned the animation takes the bitmap over (and deletes it), else
    // the caller keeps it.
    void addFrame(wxBitmap* bitmap, bool owned);
    // Appends the frames of other, in its order. The pictures are shared, whichever way owned
    // is given.
    void appendFrames(const CAnimation& other, bool owned);

    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    int getIndex() const { return m_index; }
    // The delay as given or read (also 0 or negative).
    int getStoredDelay() const { return m_delay; }
    wxSize getTargetSize() const;

    // The number formed by all decimal digits of the name, in order (0 without digits);
    // capped at kMaxFrameNumber.
    static std::int64_t frameNumberOfName(const wxString& name);

    // IAnimation
    void reset() override;
    bool next() override;
    const wxBitmap* getFirstFrame() override;
    const wxBitmap* getCurrentFrame() override;
    void setLoop(bool loop) override { m_loop = loop; }
    bool getLoop() override { return m_loop; }
    // With frames: the delay when it is above 0, else 1000 / frame count; 0 without frames.
    int getDelay() override;
    void clear() override;
    bool isEmpty() override { return m_frames.empty(); }
    int getWidth() override;
    int getHeight() override;
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;
    void play() override { m_playing = true; }
    bool isPlaying() override { return m_playing; }
    void stop() override { m_playing = false; }
    void paint(TEffectGraphicsContext& context, const CRealRect& rectangle) override;
    vanto::P<IAnimation> createNew() override;
    wxString getTypeName() override { return "animation"; }
    void setSize(const wxSize& size) override;

private:
    using Picture = std::shared_ptr<const wxImage>;

    void appendPicture(Picture picture);
    // After any change of the frame list: no size yet, nothing scaled or pending.
    void framesChanged();
    const wxBitmap* frameAt(int index);
    const wxBitmap& unscaledFrame(int index);

    std::vector<Picture> m_frames;
    // Made on demand for frames asked for before a size is set, and for writing.
    std::vector<std::unique_ptr<wxBitmap>> m_unscaled;
    // One per frame once a size is set; null until fetched.
    std::vector<std::unique_ptr<wxBitmap>> m_scaled;
    // The results of the scaling tasks; a task hands over a picture of its own (null when its
    // size was given up), so no wx reference count is shared between threads.
    std::vector<std::future<std::unique_ptr<wxImage>>> m_pending;
    int m_index = 0;
    int m_delay;
    bool m_loop = false;
    bool m_playing = false;
    // The size the tasks scale to, packed as width << 32 | height; shared with the tasks.
    std::shared_ptr<std::atomic<std::uint64_t>> m_target;
};

}  // namespace graphics::animation
