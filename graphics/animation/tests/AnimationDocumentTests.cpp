/*
 * Drives one save and load path for two kinds of animation through the interface they share. The
 * writing half runs in an inner scope that leaves only the text behind; the reading half parses
 * that text, asks the registry for an animation by the type attribute and fills it. Original and
 * copy are then stepped side by side, with delaysOf giving the number of frames and leaving both
 * rewound. The prototypes are registered before the registry is asked for a type.
 */
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <vector>

#include "graphics/Base64Resources.h"
#include "graphics/animation/AnimationRegistry.h"
#include "graphics/animation/GIFAnimation.h"
#include "graphics/animation/tests/TestSupport.h"

namespace {

using namespace graphics::animation;
using namespace graphics::animation::testing;

// Steps until next reports the end, which leaves the animation on its last frame, so it is rewound
// afterwards as well as before; callers can step from the first frame again.
std::vector<int> delaysOf(IAnimation& animation) {
    std::vector<int> delays;
    animation.reset();
    // The loop below reads a delay before it steps and would report one for an animation without
    // frames.
    if (animation.isEmpty()) {
        return delays;
    }
    do {
        delays.push_back(animation.getDelay());
    } while (animation.next());
    animation.reset();
    return delays;
}

// An animation saved into a document as an "animation" node with its "type", its frames kept
// in the XML by the base64 store, written out as text and read back through the registry by
// another store, comes back as the same kind with the same delays, frames and loop flag.
TEST(AnimationDocument, RoundTripKeepsTypeAndDelays) {
    registerStandardPrototypes();
    vanto::P<CGIFAnimation> gif = CGIFAnimation::create();
    ASSERT_TRUE(gif->load(fixture("anim.gif")));
    gif->setLoop(true);
    vanto::P<CAnimation> frames = CAnimation::create(-1);
    ASSERT_TRUE(frames->load(fixture("spinner.zip"), wxSize(-1, -1)));
    const vanto::P<IAnimation> animations[] = {gif, frames};

    for (const vanto::P<IAnimation>& original : animations) {
        SCOPED_TRACE(original->getTypeName().utf8_string());
        wxString text;
        {
            wxXmlDocument document;
            auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "document");
            document.SetRoot(root);
            // Passing root as the parent links the node into the tree, which the document owns and
            // deletes.
            auto* node = new wxXmlNode(root, wxXML_ELEMENT_NODE, "animation");
            node->AddAttribute("type", original->getTypeName());
            vanto::P<graphics::CBase64Resources> writer =
                vanto::newObject<graphics::CBase64Resources>();
            original->writeXml(node, *writer);
            wxMemoryOutputStream out;
            ASSERT_TRUE(document.Save(out));
            text = wxString::FromUTF8(
                static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart()),
                out.GetSize());
        }
        const wxScopedCharBuffer utf8 = text.utf8_str();
        // The stream reads the buffer in place without copying it, so utf8 has to stay alive until
        // the document is loaded.
        wxMemoryInputStream in(utf8.data(), utf8.length());
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(in));
        // Load drops text nodes of mere white space by default, so the first child is the element
        // even if the saved text is indented.
        wxXmlNode* node = document.GetRoot()->GetChildren();
        ASSERT_NE(node, nullptr);
        const vanto::P<IAnimation> copy = createAnimation(node->GetAttribute("type"));
        ASSERT_TRUE(copy);
        vanto::P<graphics::CBase64Resources> reader =
            vanto::newObject<graphics::CBase64Resources>();
        copy->readXml(node, *reader);
        EXPECT_EQ(copy->getTypeName(), original->getTypeName());
        EXPECT_EQ(delaysOf(*copy), delaysOf(*original));
        EXPECT_EQ(copy->getLoop(), original->getLoop());
        EXPECT_EQ(copy->getWidth(), original->getWidth());
        EXPECT_EQ(copy->getHeight(), original->getHeight());
        // The frames went through JPEG or JNG: close to the originals.
        const int frameCount = int(delaysOf(*original).size());
        // Relies on delaysOf having rewound both animations; they are stepped together at the end
        // of each round.
        for (int i = 0; i < frameCount; ++i) {
            const wxImage want = original->getCurrentFrame()->ConvertToImage();
            const wxImage got = copy->getCurrentFrame()->ConvertToImage();
            ASSERT_EQ(got.GetSize(), want.GetSize());
            // Samples one point at three quarters of the width and height, for a 64 by 48 frame
            // the pixel 48, 36.
            const int x = want.GetWidth() * 3 / 4;
            const int y = want.GetHeight() * 3 / 4;
            EXPECT_PRED3(near, colourAt(got, x, y), colourAt(want, x, y), 24) << "frame " << i;
            original->next();
            copy->next();
        }
    }
}

}  // namespace
