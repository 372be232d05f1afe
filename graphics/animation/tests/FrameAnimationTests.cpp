#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdlib>

#include "graphics/ZipCatalogue.h"
#include "graphics/animation/Animation.h"
#include "graphics/animation/tests/MemoryResourceStore.h"
#include "graphics/animation/tests/TestSupport.h"

namespace {

using graphics::CZipCatalogue;
using graphics::animation::CAnimation;
using namespace graphics::animation::testing;

vanto::P<CAnimation> animationOfColours(int count, int delay) {
    vanto::P<CAnimation> animation = CAnimation::create(delay);
    for (int i = 0; i < count; ++i) {
        animation->addFrame(solidBitmap(8, 4, static_cast<unsigned char>(40 * i), 100, 200), true);
    }
    return animation;
}

// The archive's frames come in the order of the numbers in their names (f1, f2, f3.PNG, f5,
// f10 and the name of thirty nines last); the text entry, the GIF entry and the damaged PNG
// are skipped; the delay comes from animation.xml.
TEST(FrameAnimation, ArchiveFramesInNumberOrder) {
    vanto::P<CAnimation> animation = CAnimation::create(-1);
    ASSERT_TRUE(animation->load(fixture("frames.zip"), wxSize(-1, -1)));
    const wxColour expected[] = {{255, 0, 0},   {0, 255, 0}, {255, 0, 255},
                                 {0, 255, 255}, {0, 0, 255}, {255, 255, 0}};
    ASSERT_EQ(animation->getFrameCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const wxBitmap* frame = animation->getCurrentFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetSize(), wxSize(40, 20));
        // f5 is a JPEG: its colour is only close.
        EXPECT_TRUE(near(pixelOf(*frame, 20, 10), expected[i], 8))
            << pixelOf(*frame, 20, 10).GetAsString(wxC2S_HTML_SYNTAX);
        EXPECT_EQ(animation->next(), i < 5);
    }
    EXPECT_EQ(animation->getIndex(), 5);
    animation->reset();
    EXPECT_EQ(animation->getIndex(), 0);
    EXPECT_EQ(animation->getDelay(), 80);
    EXPECT_EQ(animation->getWidth(), 40);
    EXPECT_EQ(animation->getHeight(), 20);
}

TEST(FrameAnimation, ArchiveFramesFitTheMaximumSize) {
    vanto::P<CAnimation> animation = CAnimation::create(-1);
    ASSERT_TRUE(animation->load(fixture("frames.zip"), wxSize(20, 20)));
    EXPECT_EQ(animation->getWidth(), 20);
    EXPECT_EQ(animation->getHeight(), 10);
}

TEST(FrameAnimation, FittingKeepsTheAspectRatio) {
    struct Case {
        wxSize image;
        wxSize limit;
        wxSize fitted;
    };
    const Case cases[] = {
        {{40, 20}, {20, 20}, {20, 10}}, {{20, 40}, {20, 20}, {10, 20}},
        {{40, 20}, {-1, -1}, {40, 20}}, {{40, 20}, {100, 100}, {100, 50}},
        {{40, 20}, {-1, 10}, {20, 10}}, {{40, 20}, {30, -1}, {30, 15}},
        {{3, 1000}, {2, 2}, {1, 2}},    {{30, 20}, {20, 20}, {20, 13}},
        {{40, 20}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.image.x << "x" << c.image.y << " in " << c.limit.x << "x" << c.limit.y);
        EXPECT_EQ(CZipCatalogue::fitImageSize(c.image, c.limit), c.fitted);
    }
}

TEST(FrameAnimation, FrameNumbersFromNames) {
    struct Case {
        const char* name;
        std::int64_t number;
    };
    const Case cases[] = {
        {"frame_012.png", 12},
        {"a1b2.jpg", 12},
        {"plain.png", 0},
        {"dir7/f3.png", 73},
        {"999999999999999999.png", 999999999999999999},
        // Longer digit runs than a 64-bit number holds stay at the cap instead of wrapping.
        {"z999999999999999999999999999999.png", CAnimation::kMaxFrameNumber},
        {"f99999999999999999999990.png", CAnimation::kMaxFrameNumber},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAnimation::frameNumberOfName(c.name), c.number) << c.name;
    }
}

TEST(FrameAnimation, ArchiveDelayAndFailures) {
    struct Case {
        const char* archive;
        bool loads;
        int delay;
    };
    // The animation starts with delay 55; only a "delay" above 0 replaces it, also when no
    // frame can be read.
    const Case cases[] = {
        {"delay0.zip", true, 55},   {"badxml.zip", true, 55},   {"noimages.zip", false, 50},
        {"notazip.zip", false, 55}, {"missing.zip", false, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        vanto::P<CAnimation> animation = animationOfColours(2, 55);
        EXPECT_EQ(animation->load(fixture(c.archive), wxSize(-1, -1)), c.loads);
        // load replaces the frames in any case.
        EXPECT_EQ(animation->getFrameCount(), c.loads ? 1 : 0);
        EXPECT_EQ(animation->getStoredDelay(), c.delay);
    }
}

TEST(FrameAnimation, DelayFollowsFromTheFrameCount) {
    EXPECT_EQ(animationOfColours(4, -1)->getDelay(), 250);
    EXPECT_EQ(animationOfColours(3, 0)->getDelay(), 333);
    EXPECT_EQ(animationOfColours(3, 40)->getDelay(), 40);
    // No frames: no division by zero.
    EXPECT_EQ(animationOfColours(0, -1)->getDelay(), 0);
    EXPECT_EQ(animationOfColours(0, -1)->getWidth(), -1);
    EXPECT_TRUE(animationOfColours(0, -1)->isEmpty());
    EXPECT_EQ(animationOfColours(0, -1)->getCurrentFrame(), nullptr);
}

TEST(FrameAnimation, StepsAndClears) {
    vanto::P<CAnimation> animation = animationOfColours(3, 100);
    EXPECT_TRUE(animation->next());
    EXPECT_TRUE(animation->next());
    EXPECT_FALSE(animation->next());
    EXPECT_EQ(animation->getIndex(), 2);
    animation->clear();
    EXPECT_EQ(animation->getIndex(), 0);
    EXPECT_TRUE(animation->isEmpty());
    EXPECT_FALSE(animation->next());
    EXPECT_EQ(animation->getCurrentFrame(), nullptr);
}

// A size change rescales every frame once; painting again at that size draws the frames
// already scaled, and a new size scales them again.
TEST(FrameAnimation, FramesAreScaledOncePerSize) {
    vanto::P<CAnimation> animation = animationOfColours(4, 100);
    // Before a size is set the frames come at their own size.
    ASSERT_NE(animation->getFirstFrame(), nullptr);
    EXPECT_EQ(animation->getFirstFrame()->GetSize(), wxSize(8, 4));

    CImageCanvas canvas(64, 64, *wxWHITE);
    animation->paint(canvas.context(), graphics::CRealRect(0, 0, 30.9, 20.5));
    EXPECT_EQ(animation->getTargetSize(), wxSize(30, 20));
    const wxBitmap* first = animation->getFirstFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), wxSize(30, 20));
    animation->paint(canvas.context(), graphics::CRealRect(5, 5, 30.2, 20.9));
    EXPECT_EQ(animation->getFirstFrame(), first);

    animation->paint(canvas.context(), graphics::CRealRect(0, 0, 16, 12));
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(animation->getCurrentFrame(), nullptr);
        EXPECT_EQ(animation->getCurrentFrame()->GetSize(), wxSize(16, 12));
        animation->next();
    }
    // Sizes given one after the other leave only the last one's frames.
    animation->setSize(wxSize(50, 50));
    animation->setSize(wxSize(7, 9));
    EXPECT_EQ(animation->getFirstFrame()->GetSize(), wxSize(7, 9));
    // A changed frame list scales anew at the next paint.
    animation->addFrame(solidBitmap(8, 4, 0, 0, 0), true);
    EXPECT_EQ(animation->getTargetSize(), wxSize(-1, -1));
    // A rectangle of no pixels draws nothing and waits for nothing.
    animation->paint(canvas.context(), graphics::CRealRect(0, 0, 0.5, 10));
    EXPECT_EQ(animation->getFirstFrame(), nullptr);
    EXPECT_EQ(canvas.context().getSavedStateCount(), 0);
}

TEST(FrameAnimation, PaintDrawsTheFrameStretched) {
    vanto::P<CAnimation> animation = CAnimation::create(100);
    wxImage twoColours(20, 10);
    twoColours.SetRGB(wxRect(0, 0, 10, 10), 200, 0, 0);
    twoColours.SetRGB(wxRect(10, 0, 10, 10), 0, 0, 200);
    animation->addFrame(new wxBitmap(twoColours), true);
    animation->addFrame(solidBitmap(20, 10, 0, 160, 0), true);
    animation->next();
    struct Case {
        bool playing;
        wxColour left;
        wxColour right;
    };
    // Not playing: the first frame; playing: the current one.
    const Case cases[] = {{false, {200, 0, 0}, {0, 0, 200}}, {true, {0, 160, 0}, {0, 160, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        c.playing ? animation->play() : animation->stop();
        CImageCanvas canvas(60, 30, *wxWHITE);
        animation->paint(canvas.context(), graphics::CRealRect(10, 5, 40, 20));
        const wxImage& image = canvas.finish();
        EXPECT_EQ(colourAt(image, 5, 15), *wxWHITE);
        EXPECT_TRUE(near(colourAt(image, 14, 15), c.left, 2));
        EXPECT_TRUE(near(colourAt(image, 46, 15), c.right, 2));
        EXPECT_EQ(colourAt(image, 55, 15), *wxWHITE);
    }
}

// Frames appended from another animation stay valid when that one drops them.
TEST(FrameAnimation, AppendedFramesOutliveTheirSource) {
    vanto::P<CAnimation> source = animationOfColours(3, 100);
    vanto::P<CAnimation> target = CAnimation::create(100);
    target->addFrame(solidBitmap(8, 4, 1, 2, 3), true);
    target->appendFrames(*source, false);
    source->clear();
    source = nullptr;
    ASSERT_EQ(target->getFrameCount(), 4);
    target->setSize(wxSize(16, 8));
    target->next();
    target->next();
    ASSERT_NE(target->getCurrentFrame(), nullptr);
    EXPECT_TRUE(near(pixelOf(*target->getCurrentFrame(), 8, 4), wxColour(40, 100, 200), 2));
    target->appendFrames(*target, true);
    EXPECT_EQ(target->getFrameCount(), 8);
}

TEST(FrameAnimation, WritesFramesLossyAndRestoresTheSetting) {
    vanto::P<CAnimation> animation = animationOfColours(3, -1);
    animation->setLoop(true);
    vanto::P<CMemoryResourceStore> store = vanto::newObject<CMemoryResourceStore>();
    store->setLosslessImages(true);
    wxXmlNode node(wxXML_ELEMENT_NODE, "animation");
    animation->writeXml(&node, *store);
    EXPECT_EQ(node.GetAttribute("count"), "3");
    EXPECT_EQ(node.GetAttribute("delay"), "-1");
    EXPECT_EQ(node.GetAttribute("loop"), "true");
    ASSERT_EQ(store->written.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->written[i].name, wxString::Format("frame%d", i));
        EXPECT_FALSE(store->written[i].lossless);
    }
    EXPECT_TRUE(store->getLosslessImages());

    vanto::P<CAnimation> copy = CAnimation::create(17);
    copy->readXml(&node, *store);
    EXPECT_EQ(copy->getFrameCount(), 3);
    EXPECT_EQ(copy->getStoredDelay(), -1);
    EXPECT_EQ(copy->getDelay(), 333);
    EXPECT_TRUE(copy->getLoop());
    copy->next();
    EXPECT_TRUE(near(pixelOf(*copy->getCurrentFrame(), 3, 2), wxColour(40, 100, 200), 0));
}

TEST(FrameAnimation, ReadingSkipsMissingFramesAndKeepsAbsentSettings) {
    vanto::P<CMemoryResourceStore> store = vanto::newObject<CMemoryResourceStore>();
    wxXmlNode written(wxXML_ELEMENT_NODE, "animation");
    animationOfColours(1, 10)->writeXml(&written, *store);
    // "count" 2 but only frame0; no "delay" and no "loop".
    wxXmlNode node(wxXML_ELEMENT_NODE, "animation");
    node.AddAttribute("count", "2");
    node.AddChild(new wxXmlNode(*written.GetChildren()));
    vanto::P<CAnimation> animation = animationOfColours(1, 70);
    animation->setLoop(true);
    animation->readXml(&node, *store);
    // Read frames are appended to those already there.
    EXPECT_EQ(animation->getFrameCount(), 2);
    EXPECT_EQ(animation->getStoredDelay(), 70);
    EXPECT_TRUE(animation->getLoop());
}

}  // namespace
