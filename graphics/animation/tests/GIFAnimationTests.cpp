/*
 * Compares GIF animations with reference data stored beside the fixtures: a JSON file with size
 * and delays, and a file of raw pixels. The function expected gathers both for a file stem, and
 * expectFramesAsComposed walks an animation against them, with firstDifference naming the pixel
 * that is wrong. The same helper judges a freshly loaded file, a second load into the same object
 * and a copy read from XML. The remaining tests look at stepping, disposal, missing frames and
 * painting. Frames are counted from 0 here.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/animation/GIFAnimation.h"
#include "graphics/animation/tests/MemoryResourceStore.h"
#include "graphics/animation/tests/TestSupport.h"

namespace {

using graphics::animation::CGIFAnimation;
using namespace graphics::animation::testing;

// Binary mode keeps the pixel bytes from being changed as line ends. A file that can't be opened
// gives an empty string, from which expected makes sizes of -1 and no delays.
std::string readFile(const wxFileName& name) {
    std::ifstream in(name.GetFullPath().utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The facts the fixture script wrote beside each GIF: {"width": .., "height": .., "count":
// .., "delays": [..], ...}; read with a few searches, the format is ours.
struct SExpected {
    int width = 0;
    int height = 0;
    std::vector<int> delays;
    // The composed frames one after the other, row by row from the top, four bytes a pixel.
    std::string rgba;
};

// Gives -1 when the key is absent. The 4 covers two quotes, the colon and the space, so for width
// the number starts 9 characters after the match; stoi stops at the first character that is no
// digit.
int numberAfter(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 4));
}

SExpected expected(const char* stem) {
    SExpected result;
    const std::string json = readFile(fixture((std::string(stem) + ".json").c_str()));
    result.width = numberAfter(json, "width");
    result.height = numberAfter(json, "height");
    std::size_t at = json.find('[', json.find("\"delays\""));
    const std::size_t end = json.find(']', at);
    // The position stands on the bracket or comma before a number. In [100, 250] it reads 100 from
    // the bracket and 250 from the comma; the next comma lies beyond the closing bracket or does
    // not exist, and either ends the loop. A list without numbers would make stoi throw.
    while (at < end) {
        result.delays.push_back(std::stoi(json.substr(at + 1)));
        at = json.find(',', at + 1);
    }
    result.rgba = readFile(fixture((std::string(stem) + ".rgba").c_str()));
    return result;
}

// The first pixel where the frame differs from the composer's, as text; empty when none.
std::string firstDifference(const wxBitmap& frame, const std::string& rgba, std::size_t offset) {
    const wxImage image = frame.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // In a frame 8 pixels wide, pixel 3, 2 starts 4 * (2 * 8 + 3) = 76 bytes after the
            // frame's offset.
            const std::size_t at = offset + 4 * (std::size_t(y) * image.GetWidth() + x);
            // A bitmap without an alpha channel counts as fully opaque.
            const int alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
            // Plain char may be signed; without the cast a byte of 200 would become -56 and never
            // match.
            const int want[4] = {
                static_cast<unsigned char>(rgba[at]), static_cast<unsigned char>(rgba[at + 1]),
                static_cast<unsigned char>(rgba[at + 2]), static_cast<unsigned char>(rgba[at + 3])};
            const int got[4] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                                alpha};
            if (!std::equal(want, want + 4, got)) {
                return testing::PrintToString(x) + "," + testing::PrintToString(y) + ": got " +
                       testing::PrintToString(std::vector<int>(got, got + 4)) + ", want " +
                       testing::PrintToString(std::vector<int>(want, want + 4));
            }
        }
    }
    return {};
}

// Starts from the first frame wherever the animation stands and rewinds it at the end. A failed
// ASSERT leaves only this function, so the calling test goes on.
void expectFramesAsComposed(CGIFAnimation& animation, const char* stem) {
    const SExpected want = expected(stem);
    ASSERT_EQ(animation.getWidth(), want.width);
    ASSERT_EQ(animation.getHeight(), want.height);
    ASSERT_EQ(animation.getFrameCount(), int(want.delays.size()));
    const std::size_t frameBytes = std::size_t(want.width) * want.height * 4;
    // Guards the indexing in firstDifference, which does not check bounds itself. For 64 by 48
    // pixels a frame takes 12288 bytes, five of them 61440.
    ASSERT_EQ(want.rgba.size(), frameBytes * want.delays.size());
    animation.reset();
    for (std::size_t i = 0; i < want.delays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(animation.getDelay(), want.delays[i]);
        const wxBitmap* frame = animation.getCurrentFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetSize(), wxSize(want.width, want.height));
        // Comparing with an empty text makes a failure print the pixel and both colours.
        EXPECT_EQ(firstDifference(*frame, want.rgba, i * frameBytes), "");
        animation.next();
    }
    animation.reset();
}

// Pillow's file holds frames with every disposal, offsets, a transparent index and their own
// delays; every composed frame equals the fixture script's composer pixel for pixel.
TEST(GIFAnimation, ComposedFramesEqualTheReferenceComposer) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    expectFramesAsComposed(*animation, "anim");
}

// What each disposal leaves, seen in the composed frames themselves.
TEST(GIFAnimation, DisposalsShapeTheLaterFrames) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    const wxColour yellow(250, 210, 40);
    const wxColour background(40, 60, 150);
    // Rewinds and steps forward index times, then searches the whole frame for the exact colour.
    // It leaves the animation on that frame, so the checks below that use the current frame rewind
    // first.
    auto frameHas = [&](int index, const wxColour& colour) {
        animation->reset();
        for (int i = 0; i < index; ++i) {
            animation->next();
        }
        const wxImage image = animation->getCurrentFrame()->ConvertToImage();
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (colourAt(image, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    // Frame 2's yellow bar goes with its disposal "to previous".
    EXPECT_TRUE(frameHas(2, yellow));
    EXPECT_FALSE(frameHas(3, yellow));
    EXPECT_FALSE(frameHas(4, yellow));
    // Frame 1 goes "to background": frame 2 shows the background where frame 1 was and frame 2
    // does not reach, and frame 3 through the transparent hole of its ring.
    EXPECT_FALSE(frameHas(1, background));
    animation->reset();
    animation->next();
    animation->next();
    EXPECT_EQ(pixelOf(*animation->getCurrentFrame(), 2, 2), background);
    animation->next();
    EXPECT_EQ(pixelOf(*animation->getCurrentFrame(), 46, 32), background);
}

// Loading again must replace frames, size and position, not add to them.
TEST(GIFAnimation, SecondLoadReplacesTheFrames) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    // Moves off the first frame, so that the index of 0 checked below can only come from the load.
    for (int i = 0; i < 3; ++i) {
        animation->next();
    }
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    EXPECT_EQ(animation->getFrameCount(), 5);
    EXPECT_EQ(animation->getIndex(), 0);
    // This file has two frames of 8 by 6 instead of five of 64 by 48, so anything left from the
    // first load would show.
    ASSERT_TRUE(animation->load(fixture("small.gif")));
    expectFramesAsComposed(*animation, "small");
    // A file that is no GIF leaves everything as it was.
    EXPECT_FALSE(animation->load(fixture("frames.zip")));
    EXPECT_FALSE(animation->load(fixture("missing.gif")));
    EXPECT_EQ(animation->getFrameCount(), 2);
    EXPECT_EQ(animation->getWidth(), 8);
}

// An animation without frames answers with a delay of 0 and a null frame, both before loading and
// after clear. At the end of the frames next returns false and stays on the last one, index 4 of
// five.
TEST(GIFAnimation, StepsThroughTheFramesWithTheirDelays) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    EXPECT_EQ(animation->getDelay(), 0);
    EXPECT_EQ(animation->getFirstFrame(), nullptr);
    EXPECT_TRUE(animation->isEmpty());
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    std::vector<int> delays;
    do {
        delays.push_back(animation->getDelay());
    } while (animation->next());
    EXPECT_EQ(delays, (std::vector<int>{100, 250, 40, 170, 60}));
    EXPECT_FALSE(animation->next());
    EXPECT_EQ(animation->getIndex(), 4);
    animation->clear();
    EXPECT_TRUE(animation->isEmpty());
    EXPECT_EQ(animation->getIndex(), 0);
    EXPECT_EQ(animation->getDelay(), 0);
}

// Checks the written node first, its attributes and the order of its children, and then a copy
// read back from it.
TEST(GIFAnimation, XmlKeepsFramesDelaysLoopAndSize) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    animation->setLoop(true);
    vanto::P<CMemoryResourceStore> store = vanto::newObject<CMemoryResourceStore>();
    // Lossless storing is what allows the copy to be compared pixel for pixel at the end.
    store->setLosslessImages(true);
    wxXmlNode node(wxXML_ELEMENT_NODE, "animation");
    animation->writeXml(&node, *store);
    EXPECT_EQ(node.GetAttribute("count"), "5");
    EXPECT_EQ(node.GetAttribute("loop"), "true");
    // The store's own lossless setting is kept.
    ASSERT_EQ(store->written.size(), 5u);
    EXPECT_TRUE(store->written[0].lossless);
    const wxXmlNode* size = node.GetChildren();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetName(), "size");
    EXPECT_EQ(size->GetAttribute("x"), "64");
    EXPECT_EQ(size->GetAttribute("y"), "48");
    EXPECT_EQ(size->GetNext()->GetName(), "frame0");
    EXPECT_EQ(size->GetNext()->GetAttribute("delay"), "100");

    // Reads into a new animation made from the existing one, not from the registry, so no
    // prototypes need registering here.
    vanto::P<graphics::animation::IAnimation> copy = animation->createNew();
    EXPECT_EQ(copy->getTypeName(), "gif");
    copy->readXml(&node, *store);
    // The comparing helper takes a CGIFAnimation, while createNew hands back the interface.
    auto* gif = dynamic_cast<CGIFAnimation*>(copy.get());
    ASSERT_NE(gif, nullptr);
    EXPECT_TRUE(gif->getLoop());
    expectFramesAsComposed(*gif, "anim");
}

// A frame whose element is missing is dropped together with its delay, so the later frames keep
// their own delays and move up by one.
TEST(GIFAnimation, ReadingLeavesOutMissingFramesWithTheirDelays) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("anim.gif")));
    vanto::P<CMemoryResourceStore> store = vanto::newObject<CMemoryResourceStore>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "animation");
    animation->writeXml(&node, *store);
    // Frame 1 goes; frame 3's element is named in other case.
    wxXmlNode* frame1 = node.GetChildren()->GetNext()->GetNext();
    ASSERT_EQ(frame1->GetName(), "frame1");
    // RemoveChild only unlinks the node; the caller then owns it and has to delete it.
    node.RemoveChild(frame1);
    delete frame1;
    // With frame1 gone the children are size, frame0, frame2, frame3, frame4, so three steps from
    // size reach frame3.
    node.GetChildren()->GetNext()->GetNext()->GetNext()->SetName("FRAME3");
    // Without the attribute, reading must keep the loop flag that the copy already has.
    node.DeleteAttribute("loop");
    vanto::P<CGIFAnimation> copy = CGIFAnimation::create();
    copy->setLoop(true);
    copy->readXml(&node, *store);
    EXPECT_TRUE(copy->getLoop());
    ASSERT_EQ(copy->getFrameCount(), 4);
    std::vector<int> delays;
    for (int i = 0; i < 4; ++i) {
        delays.push_back(copy->getFrameDelay(i));
    }
    // The count attribute still says 5, but frame 1 and its 250 are gone.
    EXPECT_EQ(delays, (std::vector<int>{100, 40, 170, 60}));
}

// The frames keep their own 8 by 6 pixels whatever setSize asks for; scaling to the rectangle
// happens while painting.
TEST(GIFAnimation, PaintsTheFrameScaledAndIgnoresSetSize) {
    vanto::P<CGIFAnimation> animation = CGIFAnimation::create();
    ASSERT_TRUE(animation->load(fixture("small.gif")));
    animation->setSize(wxSize(3, 3));
    EXPECT_EQ(animation->getFirstFrame()->GetSize(), wxSize(8, 6));
    // Moves to the green frame, so that the first case shows that a stopped animation paints the
    // first frame and not the current one.
    animation->next();
    struct Case {
        bool playing;
        wxColour colour;
    };
    // small.gif: a red frame, then a green one.
    const Case cases[] = {{false, {220, 40, 40}}, {true, {40, 180, 70}}};
    for (const Case& c : cases) {
        c.playing ? animation->play() : animation->stop();
        CImageCanvas canvas(100, 80, *wxWHITE);
        // Sets a known mode before painting, so that a mode left changed by paint would be
        // noticed.
        canvas.context().setInterpolationMode(graphics::EInterpolationMode::LowQuality);
        animation->paint(canvas.context(), graphics::CRealRect(10, 10, 80, 60));
        EXPECT_EQ(canvas.context().getInterpolationMode(),
                  graphics::EInterpolationMode::LowQuality);
        const wxImage& image = canvas.finish();
        // The rectangle is ten times the frame's size and spans x 10 to 90 and y 10 to 70, so 50,
        // 40 is its centre and 5, 5 lies outside.
        EXPECT_EQ(colourAt(image, 50, 40), c.colour);
        EXPECT_EQ(colourAt(image, 5, 5), *wxWHITE);
    }
}

}  // namespace
