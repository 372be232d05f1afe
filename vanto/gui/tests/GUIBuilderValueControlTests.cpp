/*
 * Builds controls from short GUI texts with CGUIBuilder and checks what the attributes and child
 * elements turn into, both on the control and on the recording peer behind it. The fixture puts a
 * recording window system and a picture loader into the global registries, and takes them out
 * again at the end. Most tests go through build(), which wraps one element in a frame, realizes it
 * and hands back the control with the id x. The frames stay realized until TearDown, and the
 * loader's list of names grows through a whole test, so checks on that list depend on the order in
 * which controls were built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/gui/DateTimePicker.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/ImageButton.h"
#include "vanto/gui/ImageDisplay.h"
#include "vanto/gui/ImageLoader.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/ProgressBar.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/SliderBar.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/TabView.h"
#include "vanto/gui/WindowShapeMask.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/ControlTestSupport.h"
#include "vanto/gui/testsupport/RecordingTabView.h"
#include "vanto/gui/testsupport/RecordingValueControls.h"

namespace vanto::gui::test {
namespace {

// Gives a 24 x 16 picture for any URI ending in ".pic" and remembers the file names asked for.
class CPictureLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(IInStream&, IValueList*, bool) override { return nullptr; }
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList* options, bool flag) override {
        return loadFromURI(uri, options, flag);
    }
    P<IImage> loadFromStream(IInStream&, IValueList*, bool) override {
        // Throws where the try variant returns null, so a picture requested from a stream through
        // this call cannot pass for a loaded one.
        throw CException(String(u"no streams here"), String());
    }
    P<IImage> loadFromURI(const IURI& uri, IValueList*, bool) override {
        // Keeps the last part of the path alone: covers/front.pic is listed as front.pic. Repeated
        // requests are listed again, which lets a test count the loads.
        names.push_back(uri.getFileName().toStdString());
        // The two sides differ on purpose for the checks below: a split panel's bar takes 24 or 16
        // from this picture depending on its orientation, and a shaped frame takes both.
        return newObject<CRGBAImage>(CSize{24, 16}, CRGBAPixelFormat::bgra32());
    }
    std::vector<String> getSupportedExtensions() const override { return {String(u".pic")}; }

    std::vector<std::string> names;
};

class BuiltValueControls : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CPictureLoader> pictures = newObject<CPictureLoader>();
    // Holds the frames so that they outlive the build() call and TearDown can unrealize them.
    std::vector<P<IWindow>> built;

    void SetUp() override {
        // A fixed 96 keeps the expected pixel sizes independent of the display the tests run on.
        setDpiSource([] { return std::int64_t{96}; });
        getWindowSystemRegistry()->put(String(u"default"), system);
        getImageManager()->addImageLoader(pictures.get());
    }
    void TearDown() override {
        // The windows go first, while the window system and the loader they were built with are
        // still registered. The registries and the DPI source are global, so what SetUp put there
        // has to be undone or it would reach the tests that run next.
        for (const P<IWindow>& window : built) {
            window->unrealize();
        }
        getImageManager()->removeImageLoader(pictures.get());
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
        setDpiSource(nullptr);
    }
    // The control of the id, built inside a frame from the element's text.
    template <class Control>
    P<Control> build(const std::string& element) {
        // A new builder for each call lets the cases of a table use the ids f and x again and
        // again.
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        // Relative image names in the elements resolve against this folder. It need not exist,
        // because the picture loader makes its image without opening a file.
        builder->setBaseURI(P<IURI>(newObject<CURI>(String(u"file:///opt/tarnwell/gui/"))).get());
        builder->loadFromString(String::fromUTF8Bytes("<gui><frame id='f' layout='growvert'>" +
                                                      element + "</frame></gui>"));
        const P<IWindow> frame = builder->build(String(u"f"), nullptr, nullptr, true);
        // Realizing creates the core windows, which the tests need to look at the peers. The frame
        // enters the list only afterwards, so an element that makes loading, building or realizing
        // throw leaves nothing behind for TearDown.
        frame->realize();
        built.push_back(frame);
        // The result is null both when x is not found and when it is a control of another type, so
        // callers assert it before they use it.
        return P<Control>(dynamic_cast<Control*>(frame->findChild(String(u"x"), true).get()));
    }
};

TEST_F(BuiltValueControls, ProgressBarFactor) {
    struct Case {
        const char* attribute;
        double factor;
    };
    // The number at the start of the text counts: ' 1.5 lines' gives 1.5, with the blank before it
    // and the word after it ignored. Text without a number, empty text and a missing attribute
    // give the default of 1.
    const Case cases[] = {
        {"", 1.0},
        {"barheightfactor='2'", 2.0},
        {"barheightfactor=' 1.5 lines'", 1.5},
        {"barheightfactor='abc'", 1.0},
        {"barheightfactor=''", 1.0},
    };
    for (const Case& c : cases) {
        // The cases share the same check lines, so the trace is what tells in a failure message
        // which attribute was in use.
        SCOPED_TRACE(c.attribute);
        const auto bar =
            build<CProgressBar>(std::string("<progressbar id='x' ") + c.attribute + "/>");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->getBarHeightFactor(), c.factor);
        EXPECT_EQ(bar->getPos(), 0.0);
        EXPECT_EQ(bar->getMaxPos(), 1.0);
        // Shows that realizing the frame reached the control inside it.
        EXPECT_TRUE(bar->hasCoreWindow());
    }
}

TEST_F(BuiltValueControls, SliderAttributes) {
    struct Case {
        const char* attributes;
        // The rows below give their numbers in this order. The second row thus reads factor 2,
        // step 1, maximum 100 and tick distance 10.
        double factor, step, maximum, delta;
        std::int32_t orientation;
    };
    // A value without a number keeps its default, as maxpos='abc' stays at 1, while
    // stepsize='0.25x' still gives 0.25. The orientation ignores case, and an unknown word such as
    // diagonal leaves the slider horizontal. A negative tick distance is kept as it is.
    const Case cases[] = {
        {"", 1, 0, 1, 0, kSliderHorizontal},
        {"barheightfactor='2' stepsize='1' maxpos='100' tickmarkdelta='10' orient='vert'", 2, 1,
         100, 10, kSliderVertical},
        {"maxpos='abc' stepsize='0.25x' orient='VERT'", 1, 0.25, 1, 0, kSliderVertical},
        {"orient='horz'", 1, 0, 1, 0, kSliderHorizontal},
        {"orient='diagonal' tickmarkdelta='-3'", 1, 0, 1, -3, kSliderHorizontal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto slider =
            build<CSliderBar>(std::string("<sliderbar id='x' ") + c.attributes + "/>");
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->getBarHeightFactor(), c.factor);
        EXPECT_EQ(slider->getStepSize(), c.step);
        EXPECT_EQ(slider->getMaxPos(), c.maximum);
        EXPECT_EQ(slider->getTickMarkDelta(), c.delta);
        EXPECT_EQ(slider->getOrientation(), c.orientation);
        // The new peer read what the builder set.
        auto* const peer = dynamic_cast<CRecordingSliderBarPeer*>(slider->getCoreWindow().get());
        ASSERT_TRUE(peer);
        EXPECT_EQ(peer->maximum, c.maximum);
        EXPECT_EQ(peer->orientation, c.orientation);
    }
}

TEST_F(BuiltValueControls, PickerMode) {
    struct Case {
        const char* attribute;
        bool selectDate;
    };
    // Only selecttime, in upper or lower case, switches to times. Other words, even 'time', and a
    // missing attribute leave the picker selecting dates.
    const Case cases[] = {
        {"mode='selecttime'", false},
        {"mode='SelectTime'", false},
        {"mode='selectdate'", true},
        {"mode='time'", true},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const auto picker =
            build<CDateTimePicker>(std::string("<datetimepicker id='x' ") + c.attribute + "/>");
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->isSelectDate(), c.selectDate);
        auto* const peer =
            dynamic_cast<CRecordingDateTimePickerPeer*>(picker->getCoreWindow().get());
        ASSERT_TRUE(peer);
        EXPECT_EQ(peer->selectDate, c.selectDate);
    }
}

TEST_F(BuiltValueControls, ImagesComeFromTheirURIs) {
    const auto display = build<CImageDisplay>("<imagedisplay id='x' image='covers/front.pic'/>");
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->getImage());
    EXPECT_EQ(display->getImage()->getSize(), (CSize{24, 16}));
    EXPECT_FALSE(display->isScaleToFit());
    EXPECT_TRUE(display->isResizable());

    const auto button =
        build<CImageButton>("<imagebutton id='x' text='Burn' image='icons/burn.pic'/>");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->getImage());
    EXPECT_EQ(button->getText().toStdString(), "Burn");
    auto* const peer = dynamic_cast<CRecordingImageButtonPeer*>(button->getCoreWindow().get());
    ASSERT_TRUE(peer);
    // Compares pointers, not pixels: the peer has to hold the very image object that the button
    // returns.
    EXPECT_EQ(peer->image.get(), button->getImage().get());
    // Exactly one load for each image attribute, in the order in which the controls were built. A
    // second load while realizing would show up here as an extra name.
    EXPECT_EQ(pictures->names, (std::vector<std::string>{"front.pic", "burn.pic"}));

    // Without the attribute there is no image, and the controls work without one.
    EXPECT_FALSE(build<CImageDisplay>("<imagedisplay id='x'/>")->getImage());
    EXPECT_FALSE(build<CImageButton>("<imagebutton id='x'/>")->getImage());
}

TEST_F(BuiltValueControls, AFrameTakesItsShapeFromItsShapeElement) {
    struct Case {
        const char* shape;
        bool shaped;
        std::int32_t threshold;
        bool adapting;
        // Left, top, right and bottom margins in the four fields of a rectangle, so its width and
        // height stand for the right and bottom margin.
        CRect margins;
    };
    // An element without an image gives no shape. The threshold is a fraction of 255 cut to a
    // whole number: 0.25 * 255 = 63.75 gives 63. A missing or unreadable one gives 127. Margins
    // that are not named are 0, and scaleMargins is also found when written in lower case.
    const Case cases[] = {
        {"", false, 0, false, {}},
        {"<shape/>", false, 0, false, {}},
        {"<shape image='badge.pic'/>", true, 127, false, {}},
        {"<shape image='badge.pic' alphaThreshold='0.25' adaptToWindowSize='TRUE'>"
         "<scaleMargins left='3' top='4' right='5' bottom='6'/></shape>",
         true, 63, true, CRect{3, 4, 5, 6}},
        {"<shape image='badge.pic' alphathreshold='half' adapttowindowsize='no'>"
         "<scalemargins top='2'/></shape>",
         true, 127, false, CRect{0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // build() is not used here because the frame itself is under test, with a style and a
        // shape element of its own.
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        builder->setBaseURI(P<IURI>(newObject<CURI>(String(u"file:///opt/tarnwell/gui/"))).get());
        builder->loadFromString(
            String::fromUTF8Bytes(std::string("<gui><frame id='f' style='blank'>") + c.shape +
                                  "<button id='b' text='OK'/></frame></gui>"));
        const P<IWindow> window = builder->build(String(u"f"), nullptr, nullptr, true);
        built.push_back(window);
        auto* const frame = dynamic_cast<IFrameWindow*>(window.get());
        ASSERT_TRUE(frame);
        // The shape is no child window; the other children are built as ever.
        EXPECT_TRUE(window->findChild(String(u"b"), true));
        const P<IWindowShapeMask> shape = frame->getShape();
        // Stops the test on a mismatch, so that below this line the shape is known to exist
        // whenever the case expects one.
        ASSERT_EQ(static_cast<bool>(shape), c.shaped);
        if (!c.shaped) {
            continue;
        }
        const auto* const mask = dynamic_cast<const CWindowShapeMask*>(shape.get());
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->getThreshold(), c.threshold);
        EXPECT_EQ(mask->isAdaptingToWindowSize(), c.adapting);
        EXPECT_EQ(mask->getScaleMargins(), c.margins);
        // The frame is as large as its picture, although it also holds a button.
        EXPECT_EQ(window->getSize(), (CSize{24, 16}));
    }
}

// The containers: the tab view builds its pages, the split panel fills its panes.
TEST_F(BuiltValueControls, TabViewPagesAndTheirContent) {
    const auto tabs = build<CTabView>(
        "<tabview id='x'>"
        "<page text='Writing' id='write' layout='growvert'><button id='burn' text='Burn'/>"
        "<button id='verify' text='Verify'/></page>"
        "<page text='Audio' selected='TRUE'><canvas id='wave'/></page>"
        "<page id='empty'/>"
        "<button id='stray'/>"
        "</tabview>");
    ASSERT_TRUE(tabs);
    // The button between the page elements is not counted. Indexes start at 0, so the page marked
    // as selected, the second one, is page 1.
    ASSERT_EQ(tabs->getPageCount(), 3);
    EXPECT_EQ(tabs->getCurrentPageIndex(), 1);
    const P<ITabViewPage> write = tabs->getPage(0);
    EXPECT_EQ(write->getTitle().toStdString(), "Writing");
    EXPECT_EQ(write->getId().toStdString(), "write");
    // The id of the page element goes to the page and to the window that holds its content.
    EXPECT_EQ(write->getWindow()->getId().toStdString(), "write");
    EXPECT_TRUE(dynamic_cast<CGrowLayout*>(write->getWindow()->getLayout().get()));
    EXPECT_EQ(write->getWindow()->getChildren()->getCount(), 2);
    EXPECT_TRUE(write->getWindow()->findChild(String(u"verify"), false));
    // The first page is hidden because the second is selected, whose window is checked as visible
    // below.
    EXPECT_FALSE(write->getWindow()->isVisible());
    EXPECT_TRUE(tabs->getPage(1)->getWindow()->findChild(String(u"wave"), false));
    EXPECT_TRUE(tabs->getPage(1)->getWindow()->isVisible());
    // A page element with nothing but an id still becomes a page, with an empty title and a window
    // without a layout.
    EXPECT_TRUE(tabs->getPage(2)->getTitle().isEmpty());
    EXPECT_FALSE(tabs->getPage(2)->getWindow()->getLayout());
    // Only pages belong to a tab view; the view itself holds nothing but its content window.
    EXPECT_FALSE(tabs->findChild(String(u"stray"), true));
    EXPECT_EQ(tabs->getChildren()->getCount(), 1);
    // The realized view's peer shows the three tabs.
    auto* const peer = dynamic_cast<CRecordingTabViewPeer*>(tabs->getCoreWindow().get());
    ASSERT_TRUE(peer);
    // The untitled page has a tab too, so positions in the peer's list match the page indexes.
    EXPECT_EQ(peer->tabs, (std::vector<std::string>{"Writing", "Audio", ""}));
}

TEST_F(BuiltValueControls, SplitPanelImagesOrientationAndPanes) {
    struct Case {
        const char* attributes;
        std::int32_t orientation, barSize;
        bool images;
        std::int32_t margins[4];
    };
    // Without a picture the bar is 10 wide. With one, its size comes from the 24 x 16 picture: a
    // vertical panel takes the height, 16, and a horizontal one the width, 24. The margins stand
    // in the order left, top, right, bottom, so backscaletop='3' and backscalebottom='4' give 0,
    // 3, 0, 4.
    const Case cases[] = {
        {"", 0, 10, false, {0, 0, 0, 0}},
        {"orient='VERT' backimage='bar.pic' backscaletop='3' backscalebottom='4'",
         1,
         16,
         true,
         {0, 3, 0, 4}},
        {"orient='horz' backimage='bar.pic' backscaleleft='1' backscaleright='2' "
         "centerimage='grip.pic'",
         0,
         24,
         true,
         {1, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto panel = build<CSplitPanel>(std::string("<splitpanel id='x' ") + c.attributes +
                                              "><canvas id='left'/>"
                                              "<layoutgroup layout='growvert'><button id='b'/>"
                                              "</layoutgroup></splitpanel>");
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->getOrientation(), c.orientation);
        EXPECT_EQ(panel->getBarSize(), c.barSize);
        EXPECT_EQ(static_cast<bool>(panel->getBackImage()), c.images);
        std::int32_t margins[4] = {};
        panel->getBackImageMargins(margins[0], margins[1], margins[2], margins[3]);
        EXPECT_TRUE(std::equal(margins, margins + 4, c.margins));
        // The first child element fills the first pane, the second the second pane.
        EXPECT_TRUE(panel->getFirstPane()->findChild(String(u"left"), false));
        // The button is written inside the layoutgroup, one level deeper than the canvas of the
        // first pane, hence the true here.
        EXPECT_TRUE(panel->getSecondPane()->findChild(String(u"b"), true));
        EXPECT_TRUE(panel->getFirstPane()->hasCoreWindow());
    }
    // The names add up over the three cases: none from the first, bar.pic from the second, bar.pic
    // and grip.pic from the third. A panel built later asks the loader again for the same picture.
    EXPECT_EQ(pictures->names, (std::vector<std::string>{"bar.pic", "bar.pic", "grip.pic"}));
    try {
        // The exception is caught by hand because its text matters: it has to name the element
        // that found no room, here the button.
        build<CSplitPanel>("<splitpanel id='x'><canvas/><canvas/><button/></splitpanel>");
        ADD_FAILURE() << "a third pane was accepted";
    } catch (const CException& error) {
        EXPECT_STREQ(error.what(), "A split panel has two panes; there is no room for button.");
    }
}

}  // namespace
}  // namespace vanto::gui::test
