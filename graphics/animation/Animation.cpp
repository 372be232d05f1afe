/*
 * Holds the frames of an animation as shared, constant pictures and turns them into bitmaps, at
 * their own size or scaled to a target size. Frames come from an archive, bitmaps, another
 * animation or a document, and a change of the frame list is followed by framesChanged, which
 * drops the scaled results. setSize queues one scaling task per frame, and frameAt waits for the
 * one it is asked for. The tasks share just the pictures and the atomic target size with the
 * animation, so they may outlive it. The vectors for frames, bitmaps and pending results go by the
 * same index.
 */
#include "graphics/animation/Animation.h"

#include <wx/bitmap.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/ResourceStore.h"
#include "graphics/ZipCatalogue.h"
#include "graphics/animation/ScalingPool.h"
#include "wxutil/XmlAttributes.h"

namespace graphics::animation {

namespace {

// Both extents fit in one word so that a task reads a width and height that belong together; two
// atomics could mix an old one with a new one. Size (2, 3) becomes 0x0000000200000003. The casts
// to 32 bits keep the sign of a negative height out of the width.
constexpr std::uint64_t packSize(const wxSize& size) {
    return (std::uint64_t(std::uint32_t(size.x)) << 32) | std::uint32_t(size.y);
}

// The way through int32_t brings negative extents back, so that kNoSize survives the round trip.
wxSize unpackSize(std::uint64_t packed) {
    return {int(std::int32_t(packed >> 32)), int(std::int32_t(packed & 0xffffffffu))};
}

const wxSize kNoSize(-1, -1);

// A picture of its own, with no wx reference shared with the original: a task may read the
// original at the same time, and wx's reference counts are not atomic.
wxImage detachedCopy(const wxImage& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // wxImage releases the data it takes over with free, so the memory has to come from malloc;
    // the same holds for the alpha plane. A mask is not copied: pictureOf has already turned a
    // mask without alpha into alpha.
    auto* data = static_cast<unsigned char*>(std::malloc(pixels * 3));
    std::memcpy(data, image.GetData(), pixels * 3);
    wxImage copy(width, height, data, false);
    if (image.HasAlpha()) {
        auto* alpha = static_cast<unsigned char*>(std::malloc(pixels));
        std::memcpy(alpha, image.GetAlpha(), pixels);
        copy.SetAlpha(alpha, false);
    }
    return copy;
}

// Frames keep their transparency as an alpha plane, which scaling keeps smooth.
std::shared_ptr<const wxImage> pictureOf(wxImage image) {
    if (image.HasMask() && !image.HasAlpha()) {
        image.InitAlpha();
    }
    return std::make_shared<const wxImage>(std::move(image));
}

}  // namespace

CAnimation::CAnimation(int delay)
    : m_delay(delay), m_target(std::make_shared<std::atomic<std::uint64_t>>(packSize(kNoSize))) {}

// Nothing waits here: the future of a packaged_task does not block when it is dropped, and tasks
// still queued hold their own references to picture and target.
CAnimation::~CAnimation() = default;

vanto::P<CAnimation> CAnimation::create(int delay) {
    return vanto::newObject<CAnimation>(delay);
}

wxSize CAnimation::getTargetSize() const {
    return unpackSize(m_target->load());
}

// Joins all digits of the name, folders included: "frame012.png" gives 12, "set2/img10.png" gives
// 210. A name without digits gives 0 and so sorts to the front.
std::int64_t CAnimation::frameNumberOfName(const wxString& name) {
    std::int64_t number = 0;
    for (const wxUniChar c : name) {
        if (c < '0' || c > '9') {
            continue;
        }
        const int digit = int(c.GetValue() - '0');
        // Tested before multiplying, so the product cannot overflow. If the maximum were 99 and
        // the digit 5, the bound would be (99 - 5) / 10 = 9: 9 becomes 95, while 10 gives the
        // maximum. Once there, the number stays there.
        number = number > (kMaxFrameNumber - digit) / 10 ? kMaxFrameNumber : number * 10 + digit;
    }
    return number;
}

// Without the reset of the target, setSize would take an unchanged size as done and never scale
// the new frames. m_unscaled is only resized, so bitmaps made for earlier frames stay valid when
// frames are appended.
void CAnimation::framesChanged() {
    m_target->store(packSize(kNoSize));
    m_pending.clear();
    m_scaled.clear();
    m_unscaled.resize(m_frames.size());
}

void CAnimation::appendPicture(Picture picture) {
    m_frames.push_back(std::move(picture));
    framesChanged();
}

bool CAnimation::load(const wxFileName& archive, const wxSize& maximumSize) {
    // The old frames are gone even if the loading then fails.
    clear();
    // Missing or damaged archives and entries give false or are skipped, without a message.
    wxLogNull quiet;
    auto file = std::make_unique<wxFFileInputStream>(archive.GetFullPath());
    if (!file->IsOk()) {
        return false;
    }
    auto zip = std::make_unique<wxZipInputStream>(file.release(), wxConvLocal);
    vanto::P<CZipCatalogue> catalogue = vanto::newObject<CZipCatalogue>(std::move(zip));
    int archiveDelay = 0;
    struct Candidate {
        std::int64_t number;
        std::size_t entry;
    };
    // Frames are decoded in a second pass, since their order is known only after the whole list
    // has been seen.
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < catalogue->getEntryCount(); ++i) {
        const wxZipEntry* entry = catalogue->getEntry(i);
        if (entry->IsDir()) {
            continue;
        }
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (name == kSettingsEntry) {
            wxXmlDocument settings;
            // The order of the tests matters: openEntry makes the stream deliver this entry, which
            // Load then reads.
            if (catalogue->openEntry(i) && settings.Load(catalogue->getStream(), "UTF-8") &&
                settings.GetRoot() != nullptr) {
                archiveDelay = wxutil::getXmlIntAttribute(settings.GetRoot(), "delay", 0);
            }
            continue;
        }
        candidates.push_back({frameNumberOfName(name), i});
    }
    // Sorting by number puts "frame2" before "frame10". The sort is stable, so names with equal
    // numbers keep their order in the archive.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.number < b.number; });
    for (const Candidate& candidate : candidates) {
        const wxString name = catalogue->getEntry(candidate.entry)->GetName(wxPATH_UNIX);
        if (CZipCatalogue::imageTypeForName(name) == wxBITMAP_TYPE_INVALID ||
            !catalogue->openEntry(candidate.entry)) {
            continue;
        }
        wxImage image = catalogue->readImageData(name, maximumSize);
        // A picture that does not decode leaves no gap, so a frame's index need not follow from
        // its number.
        if (image.IsOk()) {
            appendPicture(pictureOf(std::move(image)));
        }
    }
    if (archiveDelay > 0) {
        m_delay = archiveDelay;
    }
    return !m_frames.empty();
}

void CAnimation::addFrame(wxBitmap* bitmap, bool owned) {
    if (bitmap == nullptr) {
        return;
    }
    // Taken over before the check, so that an owned bitmap is deleted even when it is not ok.
    std::unique_ptr<wxBitmap> taken(owned ? bitmap : nullptr);
    if (bitmap->IsOk()) {
        appendPicture(pictureOf(bitmap->ConvertToImage()));
    }
}

// Only the pointers are copied: both animations then share the same constant pictures, so
// ownership plays no part.
void CAnimation::appendFrames(const CAnimation& other, bool /*owned*/) {
    // Copy first: other may be this animation.
    const std::vector<Picture> pictures = other.m_frames;
    m_frames.insert(m_frames.end(), pictures.begin(), pictures.end());
    framesChanged();
}

void CAnimation::reset() {
    m_index = 0;
}

bool CAnimation::next() {
    // Without frames the right side is -1, so the answer is false as well. At the last frame the
    // index stays; m_loop is not looked at, and going round takes a call of reset.
    if (m_index >= getFrameCount() - 1) {
        return false;
    }
    ++m_index;
    return true;
}

// Without a delay of its own the animation spreads one second over its frames: 8 frames give 1000
// / 8 = 125.
int CAnimation::getDelay() {
    if (m_delay > 0) {
        return m_delay;
    }
    // Without frames there is nothing to spread the second over.
    return m_frames.empty() ? 0 : 1000 / getFrameCount();
}

void CAnimation::clear() {
    m_frames.clear();
    // framesChanged only resizes this vector, so old bitmaps have to go first or they could show
    // up under new frames.
    m_unscaled.clear();
    framesChanged();
    m_index = 0;
}

int CAnimation::getWidth() {
    return m_frames.empty() ? -1 : m_frames.front()->GetWidth();
}

int CAnimation::getHeight() {
    return m_frames.empty() ? -1 : m_frames.front()->GetHeight();
}

// Made on first request and kept. The caller must have checked the index.
const wxBitmap& CAnimation::unscaledFrame(int index) {
    std::unique_ptr<wxBitmap>& slot = m_unscaled[std::size_t(index)];
    if (!slot) {
        slot = std::make_unique<wxBitmap>(detachedCopy(*m_frames[std::size_t(index)]));
    }
    return *slot;
}

const wxBitmap* CAnimation::frameAt(int index) {
    if (index < 0 || index >= getFrameCount()) {
        return nullptr;
    }
    // Without a target size m_scaled and m_pending may be empty, so this branch must come before
    // they are indexed.
    if (getTargetSize() == kNoSize) {
        return &unscaledFrame(index);
    }
    std::unique_ptr<wxBitmap>& scaled = m_scaled[std::size_t(index)];
    if (!scaled) {
        std::future<std::unique_ptr<wxImage>>& pending = m_pending[std::size_t(index)];
        // get() uses the future up, so a frame whose task gave no picture answers null from then
        // on, without waiting again.
        if (!pending.valid()) {
            return nullptr;
        }
        // Blocks until the task has run. The tasks produce a wxImage only; the wxBitmap is made
        // here, on the calling thread.
        const std::unique_ptr<wxImage> image = pending.get();
        if (!image || !image->IsOk()) {
            return nullptr;
        }
        scaled = std::make_unique<wxBitmap>(*image);
    }
    return scaled.get();
}

const wxBitmap* CAnimation::getFirstFrame() {
    return frameAt(0);
}

const wxBitmap* CAnimation::getCurrentFrame() {
    return frameAt(m_index);
}

void CAnimation::setSize(const wxSize& size) {
    if (size == getTargetSize()) {
        return;
    }
    // Stored before any task is queued, because a task that finds another target than its own size
    // ends without a picture.
    m_target->store(packSize(size));
    // The tasks of the previous size see the new one and end without work; their results
    // are dropped with them.
    m_pending.clear();
    m_scaled.clear();
    m_scaled.resize(m_frames.size());
    m_pending.reserve(m_frames.size());
    for (const Picture& source : m_frames) {
        // A packaged_task can only be moved; held by a shared pointer, it fits in a callable that
        // can be copied.
        auto task = std::make_shared<std::packaged_task<std::unique_ptr<wxImage>()>>(
            [source, size, target = m_target]() -> std::unique_ptr<wxImage> {
                // Ends outdated tasks early and keeps extents below 1 away from Scale.
                if (unpackSize(target->load()) != size || size.x < 1 || size.y < 1) {
                    return nullptr;
                }
                if (source->GetSize() == size) {
                    return std::make_unique<wxImage>(detachedCopy(*source));
                }
                return std::make_unique<wxImage>(
                    source->Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
            });
        m_pending.push_back(task->get_future());
        CScalingPool::get().submit([task] { (*task)(); });
    }
}

// The target is in whole pixels: a width of 99.7 scales to 99, and DrawBitmap fits the bitmap to
// the exact rectangle. If an extent is below 1, there is no frame and nothing is drawn.
void CAnimation::paint(TEffectGraphicsContext& context, const CRealRect& rectangle) {
    if (m_frames.empty()) {
        return;
    }
    context.PushState();
    // The first paint at a new size starts the scaling of every frame; drawing then waits
    // only for the frame it needs.
    setSize(wxSize(int(rectangle.width), int(rectangle.height)));
    // While not playing, the first frame is shown, wherever the index stands.
    const wxBitmap* bitmap = m_playing ? getCurrentFrame() : getFirstFrame();
    if (bitmap != nullptr) {
        context.DrawBitmap(*bitmap, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    }
    context.PopState();
}

vanto::P<IAnimation> CAnimation::createNew() {
    // A delay of -1 leaves getDelay to derive one from the number of frames.
    return create(-1);
}

void CAnimation::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    wxutil::setXmlIntAttribute(node, "count", getFrameCount());
    // The stored value and not getDelay(), so a derived delay is derived again after reading.
    wxutil::setXmlIntAttribute(node, "delay", m_delay);
    wxutil::setXmlBoolAttribute(node, "loop", m_loop);
    const wxFileName noFile;
    for (int i = 0; i < getFrameCount(); ++i) {
        // Frames always go in the store's lossy form.
        const bool lossless = store.getLosslessImages();
        store.setLosslessImages(false);
        // The unscaled frame is written, so the size of the last paint does not get into the
        // document.
        store.writeImage(node, wxString::Format("frame%d", i), &unscaledFrame(i), &noFile);
        store.setLosslessImages(lossless);
    }
}

// Appends to the frames already held. Missing attributes leave delay and loop as they are, and
// frames that cannot be read are skipped, so fewer than "count" may arrive.
void CAnimation::readXml(wxXmlNode* node, IResourceInputStore& store) {
    const int count = wxutil::getXmlIntAttribute(node, "count", 0);
    m_delay = wxutil::getXmlIntAttribute(node, "delay", m_delay);
    m_loop = wxutil::getXmlBoolAttribute(node, "loop", m_loop);
    for (int i = 0; i < count; ++i) {
        wxFileName noFile;
        std::unique_ptr<wxBitmap> frame(
            store.readImage(node, wxString::Format("frame%d", i), &noFile));
        if (frame && frame->IsOk()) {
            appendPicture(pictureOf(frame->ConvertToImage()));
        }
    }
}

}  // namespace graphics::animation
