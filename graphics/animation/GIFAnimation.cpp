/*
 * Holds an animated GIF as a list of ready-made bitmaps with a parallel list of delays, filled
 * either by decoding and composing a file or by reading a document's XML. Both lists grow and are
 * cleared together, so one index serves for a frame and its delay. Stepping changes that index
 * alone, and painting stretches the chosen bitmap into the given rectangle. What writeXml stores,
 * readXml finds again by the names of the child elements.
 */
#include "graphics/animation/GIFAnimation.h"

#include <wx/gifdecod.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include "graphics/EffectGraphicsContext.h"
#include "graphics/ResourceStore.h"
#include "graphics/animation/GIFComposer.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlChildAppender.h"

namespace graphics::animation {

namespace {

// The first child element of that name in any case; null when there is none.
wxXmlNode* findChildNoCase(const wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

CGIFAnimation::CGIFAnimation() = default;
CGIFAnimation::~CGIFAnimation() = default;

vanto::P<CGIFAnimation> CGIFAnimation::create() {
    return vanto::newObject<CGIFAnimation>();
}

bool CGIFAnimation::load(const wxFileName& file) {
    wxGIFDecoder decoder;
    {
        // A file that is missing or no GIF gives false, without a message.
        wxLogNull quiet;
        wxFFileInputStream stream(file.GetFullPath());
        // Returning here, ahead of clear(), is what leaves the existing frames, size and index
        // untouched when decoding fails.
        if (!stream.IsOk() || decoder.LoadGIF(stream) != wxGIF_OK) {
            return false;
        }
    }
    std::vector<SComposedFrame> composed = composeGifFrames(decoder);
    // A second load replaces the frames of the first.
    clear();
    // clear() does not touch the size, so it has to be set here for the new file.
    m_size = decoder.GetAnimationSize();
    for (SComposedFrame& frame : composed) {
        // The depth of 32 gives the bitmap room for the alpha plane that the composed image
        // carries.
        m_frames.push_back(std::make_unique<wxBitmap>(frame.image, 32));
        m_delays.push_back(frame.delay);
    }
    return true;
}

int CGIFAnimation::getFrameDelay(int index) const {
    return index >= 0 && index < int(m_delays.size()) ? m_delays[std::size_t(index)] : 0;
}

bool CGIFAnimation::next() {
    // The count is converted to a signed int, so without frames the test is 0 >= -1 and next()
    // returns false; with three frames, index 2 is the last and stays put.
    if (m_index >= getFrameCount() - 1) {
        return false;
    }
    ++m_index;
    return true;
}

const wxBitmap* CGIFAnimation::getFirstFrame() {
    return m_frames.empty() ? nullptr : m_frames.front().get();
}

const wxBitmap* CGIFAnimation::getCurrentFrame() {
    return m_index >= 0 && m_index < getFrameCount() ? m_frames[std::size_t(m_index)].get()
                                                     : nullptr;
}

void CGIFAnimation::clear() {
    m_frames.clear();
    m_delays.clear();
    // Without this, an index from a longer list could lie past the end of the next one.
    m_index = 0;
}

void CGIFAnimation::paint(TEffectGraphicsContext& context, const CRealRect& rectangle) {
    if (m_frames.empty()) {
        return;
    }
    // The interpolation mode belongs to the context, which the caller goes on using, so it is
    // changed between PushState and PopState; a return added between them would leave the state
    // pushed.
    context.PushState();
    context.setInterpolationMode(EInterpolationMode::Bicubic);
    const wxBitmap* bitmap = m_playing ? getCurrentFrame() : getFirstFrame();
    if (bitmap != nullptr) {
        context.DrawBitmap(*bitmap, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    }
    context.PopState();
}

vanto::P<IAnimation> CGIFAnimation::createNew() {
    return create();
}

// Writes the attributes "count" and "loop", a "size" child, and one child per frame named frame0,
// frame1 and so on, each with its delay and the picture reference made by the store. readXml
// depends on these names, so the two must change together.
void CGIFAnimation::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    wxutil::setXmlIntAttribute(node, "count", getFrameCount());
    wxutil::setXmlBoolAttribute(node, "loop", m_loop);
    auto* size = new wxXmlNode(wxXML_ELEMENT_NODE, "size");
    wxutil::setXmlIntAttribute(size, "x", m_size.x);
    wxutil::setXmlIntAttribute(size, "y", m_size.y);
    wxutil::CXmlChildAppender children(node);
    children.append(size);
    const wxFileName noFile;
    for (int i = 0; i < getFrameCount(); ++i) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::Format("frame%d", i));
        children.append(child);
        store.writeImage(child, "frame", m_frames[std::size_t(i)].get(), &noFile);
        wxutil::setXmlIntAttribute(child, "delay", m_delays[std::size_t(i)]);
    }
}

// Appends to the frames already held, so it expects an empty animation such as createNew gives.
// Attributes that are absent leave the loop flag and the size as they were.
void CGIFAnimation::readXml(wxXmlNode* node, IResourceInputStore& store) {
    const int count = wxutil::getXmlIntAttribute(node, "count", 0);
    m_loop = wxutil::getXmlBoolAttribute(node, "loop", m_loop);
    if (const wxXmlNode* size = findChildNoCase(node, "size")) {
        m_size.x = wxutil::getXmlIntAttribute(size, "x", m_size.x);
        m_size.y = wxutil::getXmlIntAttribute(size, "y", m_size.y);
    }
    for (int i = 0; i < count; ++i) {
        wxXmlNode* child = findChildNoCase(node, wxString::Format("frame%d", i));
        if (child == nullptr) {
            // A missing or unreadable frame is left out and the later ones move up: with a count
            // of 3 and no frame1, frame2 is stored at index 1. The delay is added only along with
            // its bitmap, which keeps the two lists in step.
            continue;
        }
        wxFileName noFile;
        std::unique_ptr<wxBitmap> frame(store.readImage(child, "frame", &noFile));
        if (frame && frame->IsOk()) {
            m_frames.push_back(std::move(frame));
            m_delays.push_back(wxutil::getXmlIntAttribute(child, "delay", 0));
        }
    }
}

}  // namespace graphics::animation
