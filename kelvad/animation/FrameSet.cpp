#include "kelvad/animation/FrameSet.h"

#include <utility>

#include "kelvad/animation/AnimationFrameFiles.h"
#include "kelvad/animation/FrameComposer.h"

namespace {

std::string settingsName(const std::string& pattern) {
    return pattern.size() > 2 ? pattern.substr(0, pattern.size() - 2) : std::string();
}

std::string ask(const std::function<std::string()>& folder) {
    return folder ? folder() : std::string();
}

}  // namespace

CFrameSet::CFrameSet(std::string pattern, bool loopDefault, SFrameSetSources sources)
    : m_pattern(std::move(pattern)),
      m_name(settingsName(m_pattern)),
      m_loopDefault(loopDefault),
      m_sources(std::move(sources)) {}

CFrameSet::~CFrameSet() {
    m_tasks.cancel();
    m_tasks.wait();
}

int CFrameSet::frameCount() {
    ensureLoaded();
    return static_cast<int>(m_decoded.size());
}

void CFrameSet::ensureLoaded() {
    if (!m_loaded) {
        load();
    }
}

void CFrameSet::load() {
    m_tasks.cancel();
    m_tasks.wait();
    {
        const std::lock_guard lock(m_mutex);
        m_decoded.clear();
        m_rendered.clear();
        m_queued.clear();
    }
    const std::vector<std::string> files = findAnimationFrameFiles(
        m_pattern, ask(m_sources.activeFolder), ask(m_sources.fallbackFolder));
    std::vector<vanto::P<vanto::gui::IImage>> decoded;
    decoded.reserve(files.size());
    for (const std::string& file : files) {
        vanto::P<vanto::gui::IImage> image;
        if (m_sources.decode) {
            try {
                image = m_sources.decode(file);
            } catch (...) {
                // A file that cannot be read leaves its frame without a picture.
                image = nullptr;
            }
        }
        ++m_decodedFiles;
        decoded.push_back(std::move(image));
    }
    if (!decoded.empty()) {
        m_frameSize = decoded.front() ? decoded.front()->getSize() : vanto::CSize{};
    }
    vanto::P<vanto::gui::IImage> background;
    if (m_sources.background) {
        try {
            background = m_sources.background();
        } catch (...) {
            background = nullptr;
        }
    }
    m_colour = m_sources.backgroundColour ? m_sources.backgroundColour() : 0xFFFFFFU;
    {
        const std::lock_guard lock(m_mutex);
        m_rendered.resize(decoded.size());
        m_queued.assign(decoded.size(), false);
        m_decoded = std::move(decoded);
        m_background = std::move(background);
    }
    m_loaded = true;
}

vanto::P<vanto::gui::IImage> CFrameSet::frame(int index, std::int32_t width, std::int32_t height) {
    ensureLoaded();
    if (index < 0 || index >= static_cast<int>(m_decoded.size()) || width <= 0 || height <= 0) {
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    vanto::P<vanto::gui::IImage> rendered;
    vanto::P<vanto::gui::IImage> source;
    {
        const std::lock_guard lock(m_mutex);
        rendered = m_rendered[i];
        source = m_decoded[i];
    }
    if (rendered) {
        const vanto::CSize size = rendered->getSize();
        if (size.width == width && size.height == height) {
            return rendered;
        }
        // Another size: every cached frame is dropped and the files are read again.
        m_loaded = false;
        load();
        return frame(index, width, height);
    }
    if (!source) {
        return {};
    }
    if (!m_queued[i]) {
        m_queued[i] = true;
        m_tasks.run([this, i, width, height] { renderTask(i, width, height); });
    }
    const vanto::P<vanto::gui::IImage> quick = compose(*source, width, height, true);
    const std::lock_guard lock(m_mutex);
    if (m_decoded[i]) {
        m_rendered[i] = quick;
    }
    return m_rendered[i];
}

void CFrameSet::renderTask(std::size_t index, std::int32_t width, std::int32_t height) {
    vanto::P<vanto::gui::IImage> source;
    {
        const std::lock_guard lock(m_mutex);
        source = m_decoded[index];
    }
    if (!source) {
        return;
    }
    vanto::P<vanto::gui::IImage> fine;
    try {
        fine = compose(*source, width, height, false);
    } catch (...) {
        // The quick frame stays.
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_rendered[index] = fine;
    m_decoded[index] = nullptr;
}

vanto::P<vanto::gui::IImage> CFrameSet::compose(vanto::gui::IImage& source, std::int32_t width,
                                                std::int32_t height, bool fast) const {
    // The background changes only after the tasks have been cancelled and waited for.
    return composeAnimationFrame(m_background.get(), source, width, height, m_colour, fast);
}
