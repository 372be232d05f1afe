#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kelvad/animation/RenderTaskGroup.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

// Where a frame set finds its pictures: the animations folders of the active and the fallback
// skin (ending in "/"), the decoder of one frame file (empty when the file cannot be decoded),
// the skin's "anim_background" picture (empty when there is none) and the colour behind every
// frame (0x00BBGGRR).
struct SFrameSetSources {
    std::function<std::string()> activeFolder;
    std::function<std::string()> fallbackFolder;
    std::function<vanto::P<vanto::gui::IImage>(const std::string& path)> decode;
    std::function<vanto::P<vanto::gui::IImage>()> background;
    std::function<std::uint32_t()> backgroundColour;
};

// The numbered frames of one skin animation, decoded once per load, each composed over the
// background at the size the showing control asks for. A frame is first scaled quickly on
// the calling thread and then once in high quality by a background task, whose result
// replaces the quick one; the decoded file is then let go. A new size reloads the whole set.
//
// frameCount, frameSize, frame and load are called with the showing control's lock held (the
// GUI thread and the control's frame thread); the set's own mutex guards the frame entries
// that the background tasks write. The destructor cancels the queued tasks and waits for the
// running ones.
class CFrameSet {
public:
    CFrameSet(std::string pattern, bool loopDefault, SFrameSetSources sources);
    ~CFrameSet();
    CFrameSet(const CFrameSet&) = delete;
    CFrameSet& operator=(const CFrameSet&) = delete;

    // Loads the set when needed; the number of frame files found.
    int frameCount();
    // The size of the first frame as decoded; 0 x 0 before loading or when it failed.
    vanto::CSize frameSize() const { return m_frameSize; }
    // The frame of the index composed at width x height; empty for an index out of range, an
    // empty size, or a frame whose file could not be decoded.
    vanto::P<vanto::gui::IImage> frame(int index, std::int32_t width, std::int32_t height);
    // The pattern without its last two characters: the name of the skin's settings.
    const std::string& name() const { return m_name; }
    bool loopDefault() const { return m_loopDefault; }
    const std::string& pattern() const { return m_pattern; }
    void load();
    // Waits until the queued high-quality renders are done.
    void waitForRenders() { m_tasks.wait(); }
    // How many files of the set have been decoded since it was made.
    int decodedFiles() const { return m_decodedFiles; }

private:
    void ensureLoaded();
    void renderTask(std::size_t index, std::int32_t width, std::int32_t height);
    vanto::P<vanto::gui::IImage> compose(vanto::gui::IImage& source, std::int32_t width,
                                         std::int32_t height, bool fast) const;

    const std::string m_pattern;
    const std::string m_name;
    const bool m_loopDefault;
    const SFrameSetSources m_sources;

    vanto::P<vanto::gui::IImage> m_background;
    std::uint32_t m_colour = 0;
    vanto::CSize m_frameSize;
    std::vector<vanto::P<vanto::gui::IImage>> m_decoded;
    std::vector<vanto::P<vanto::gui::IImage>> m_rendered;
    std::vector<bool> m_queued;
    std::mutex m_mutex;
    bool m_loaded = false;
    int m_decodedFiles = 0;
    // Last: destroyed first, so that no task sees the members go.
    CRenderTaskGroup m_tasks;
};
