/*
 * These tests turn XML descriptions into windows and check the result, from the fixture files as
 * well as from short texts written in the tests. A description is loaded into the builder first,
 * then a component is built by its id, and the finished window tree is inspected for types,
 * settings, layout and sizes. The fixture registers a recording window system, fixes the DPI and
 * the monitor, and unrealizes the built windows before taking these down again. Further tests
 * cover includes, cycles and the exact text of errors.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/GUISizes.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/SelectField.h"
#include "vanto/gui/SplitPanelInterfaces.h"
#include "vanto/gui/TextField.h"
#include "vanto/gui/WindowSequence.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that this file does not define, so the build has to supply it as a
// string.
const fs::path kFixtures = TW_GUI_FIXTURES;

// A file that cannot be opened gives an empty string and no error here, so a misspelt fixture name
// shows up only later, in the builder.
std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows built through the helper are kept in a list, which holds them alive to the end of the
// test and lets TearDown unrealize them even when an assertion ends the test early.
class GUIBuilder : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    std::vector<P<IWindow>> built;

    // DPI source, registry and monitor are process-wide. They are set before anything is built,
    // because sizes, window system ids and the skipping of elements too high for the screen depend
    // on them.
    void SetUp() override {
        setDpiSource([] { return std::int64_t{96}; });
        getWindowSystemRegistry()->put(String(u"default"), system);
        pinTestMonitor(true);
    }
    void TearDown() override {
        // Windows go first, while their window system is still registered and the monitor and DPI
        // are still fixed.
        for (const P<IWindow>& window : built) {
            window->unrealize();
        }
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
        pinTestMonitor(false);
        setDpiSource(nullptr);
    }
    P<IWindow> build(const char16_t* id) {
        P<IWindow> window = builder->build(String(id), nullptr, nullptr, true);
        built.push_back(window);
        return window;
    }
    void loadFixture(const char* name) {
        // The fixture is passed as text and not as a file, so the builder learns no location from
        // it. Tests that need relative includes set a base URI and use loadFile.
        builder->loadFromString(String::fromUTF8Bytes(fileText(kFixtures / name)));
    }
    // The error text of building the id from a description.
    std::string errorOf(const std::string& description, const char16_t* id = u"x") {
        try {
            // Each description gets its own builder. In a shared one, an x loaded by an earlier
            // case could be found where the case expects that x does not exist.
            const P<CGUIBuilder> fresh = newObject<CGUIBuilder>();
            fresh->loadFromString(String::fromUTF8Bytes(description));
            const P<IWindow> window = fresh->build(String(id), nullptr, nullptr, true);
            // A build that succeeds against expectation is cleaned up here, since this window is
            // not in the fixture's list.
            if (window) {
                window->unrealize();
            }
        } catch (const CException& error) {
            return error.what();
        }
        // This text matches none of the expected messages, so a description that is wrongly
        // accepted fails its case.
        return "no error";
    }
};

TEST_F(GUIBuilder, FixtureDescriptionsAreWellFormed) {
    for (const auto& entry : fs::recursive_directory_iterator(kFixtures)) {
        if (entry.path().extension() == ".xml") {
            // The check needs the xmllint program on the path. The command goes through the shell,
            // so the quotes keep a path with spaces together; exit status 0 means the file is well
            // formed.
            const std::string command = "xmllint --noout '" + entry.path().string() + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
        }
    }
}

// The progress window of long file scans, laid out at 500 x 150.
TEST_F(GUIBuilder, TheProgressWindowLaysOut) {
    // Only the abort button gets a set size; the other peers keep what they report by default. The
    // function is in place before the window is built, so it applies to the peers as they are
    // made.
    system->configure = [](CRecordingCoreWindow& peer) {
        if (peer.name == "abortButton") {
            peer.sizes.fill(SLayoutSize{80, 24, true, true});
        }
    };
    loadFixture("progress.xml");
    const P<IWindow> frame = build(u"windowFrame");
    ASSERT_TRUE(frame);
    frame->setSize(CSize{500, 150});
    frame->relayout();
    const P<IWindow> canvas = frame->findChild(String(u"backgroundCanvas"), true);
    const P<IWindow> abort = frame->findChild(String(u"abortButton"), true);
    ASSERT_TRUE(canvas && abort);
    auto* blank = dynamic_cast<IFrameWindow*>(frame.get());
    EXPECT_EQ(blank->getFrameStyle(), 1);
    EXPECT_FALSE(blank->isResizable());
    // The canvas covers the whole 500 x 150, so the positions below can be read as window
    // coordinates.
    EXPECT_EQ(canvas->getRect(), (CRect{0, 0, 500, 150}));
    EXPECT_TRUE(dynamic_cast<ICanvasWindow&>(*canvas).isDoubleBuffered());
    // The row gets the height of the button, the top space the rest but the 5 pixels below;
    // the two spaces beside the button share the free width.
    EXPECT_EQ(abort->getRect(), (CRect{210, 121, 80, 24}));
    // Across, 500 - 80 leaves 420, or 210 on each side. Down, 150 - 5 - 24 gives 121. The peer
    // must receive the same rectangle as the window holds.
    EXPECT_EQ(system->peerOf("abortButton")->rect, (CRect{210, 121, 80, 24}));
}

TEST_F(GUIBuilder, LoadingTextLeavesTinyXmlsWhitespaceSettingAsItWas) {
    // The setting is a static of TinyXML and so shared by all its users in the process. Both
    // starting values are tried, because a loader that simply reset it to one fixed value would
    // pass with the other.
    for (const bool condensed : {true, false}) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        builder->loadFromString(String(u"<gui><button id=\"b\" text=\"a  b\"/></gui>"));
        EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), condensed);
        // The mismatched tag makes parsing fail, which shows that the setting is restored on the
        // way out through an exception too.
        EXPECT_THROW(builder->loadFromString(String(u"<gui><broken></gui>")), CParseError);
        EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), condensed);
    }
    // Condensing is TinyXML's default, and the last round left it switched off.
    TiXmlBase::SetCondenseWhiteSpace(true);
}

TEST_F(GUIBuilder, NestedIncludesAreLoadedOnceAndNamesIgnoreCase) {
    // A copy of the fixtures whose included file can be taken away after loading.
    const fs::path folder =
        fs::temp_directory_path() / ("gui-builder-" + std::to_string(::getpid()));
    // The process id in the name keeps parallel runs apart; a folder left by an earlier process
    // with the same id is removed before copying.
    fs::remove_all(folder);
    fs::copy(kFixtures, folder, fs::copy_options::recursive);
    // The slash at the end matters: without it, a relative name would replace the last folder of
    // the base URI instead of being looked up inside it.
    const P<IURI> base = newObject<CURI>(String::fromUTF8Bytes("file://" + folder.string() + "/"));
    builder->setBaseURI(base.get());
    builder->loadFile(CURI(String(u"main.xml")));
    // From here on, a load that tried to read row.xml again would fail, so the next line passes
    // only if the earlier result is used.
    fs::remove(folder / "parts" / "row.xml");
    builder->loadFile(CURI(String(u"parts/buttons.xml")));  // parsed before: no new read

    system->configure = [](CRecordingCoreWindow& peer) {
        const std::map<std::string, SLayoutSize> sizes = {{"first", {40, 20, true, true}},
                                                          {"second", {70, 12, true, true}},
                                                          {"lonely", {30, 10, true, true}}};
        if (sizes.contains(peer.name)) {
            peer.sizes.fill(sizes.at(peer.name));
        }
    };
    const P<IWindow> frame = build(u"mainFrame");
    EXPECT_TRUE(dynamic_cast<CGrowLayout*>(frame->getLayout().get()));
    EXPECT_TRUE(frame->findChild(String(u"fromRow"), false));
    EXPECT_TRUE(build(u"sharedButton"));
    EXPECT_TRUE(build(u"fromRow"));
    // A size link of two: both report the larger minimum and preferred size.
    for (const char16_t* id : {u"first", u"second"}) {
        const P<IWindow> button = frame->findChild(String(id), false);
        for (const ESizeType type : {kMinimumSize, kPreferredSize}) {
            std::vector<const ILayoutItem*> visited;
            // The larger value is taken for each dimension separately: width 70 comes from the
            // second button and height 20 from the first, so neither has the joint size on its
            // own.
            const SLayoutSize size = CGrowLayout::computeItemSize(*button, type, visited);
            EXPECT_EQ(size.width, 70);
            EXPECT_EQ(size.height, 20);
        }
    }
    auto* lonely = dynamic_cast<IGrowLayoutParams*>(
        frame->findChild(String(u"lonely"), false)->getLayoutParams().get());
    ASSERT_TRUE(lonely);
    // A size link needs a partner, so a button that is alone in its link ends up with none.
    EXPECT_EQ(lonely->getSizeLinkCount(), 0);
    auto* first = dynamic_cast<IGrowLayoutParams*>(
        frame->findChild(String(u"first"), false)->getLayoutParams().get());
    EXPECT_EQ(first->getHorzGrow(), 1);
    fs::remove_all(folder);
}

TEST_F(GUIBuilder, AnIncludeCycleIsRefused) {
    const P<IURI> base =
        newObject<CURI>(String::fromUTF8Bytes("file://" + kFixtures.string() + "/"));
    builder->setBaseURI(base.get());
    // The cycle is tried through a file that leads back to itself by way of another and through
    // one that includes itself directly. Without a check, loading would go on without end.
    for (const char16_t* name : {u"cycle-a.xml", u"self.xml"}) {
        try {
            builder->loadFile(CURI(String(name)));
            // FAIL leaves the test function at once, so the second name is not tried after a
            // missing error.
            FAIL() << "no error";
        } catch (const CParseError& error) {
            const std::string text = error.what();
            // Finding the prefix at position 0 means that the message starts with it. The rest
            // holds a path that differs between machines, so only the key words are looked for.
            EXPECT_EQ(text.rfind("XML Parse Error in file '", 0), 0u) << text;
            EXPECT_NE(text.find("includes itself"), std::string::npos) << text;
        }
    }
}

TEST_F(GUIBuilder, ComponentSettingsDetailsAndStructure) {
    loadFixture("settings.xml");
    const P<IWindow> frame = build(u"settings");
    auto* settings = dynamic_cast<IFrameWindow*>(frame.get());
    EXPECT_EQ(settings->getOpacity(), 0.75);
    EXPECT_TRUE(settings->getCloseAction());
    EXPECT_EQ(settings->getFrameStyle(), 0);

    const P<IWindow> label = frame->findChild(String(u"label"), false);
    EXPECT_EQ(label->getText().toStdString(), "Name");
    EXPECT_EQ(dynamic_cast<ITextField&>(*label).getTextAlign(), 1);
    CColor colour;
    ASSERT_TRUE(label->getBackgroundColor(colour));
    EXPECT_EQ(colour, CColor::fromRGB(0x10, 0x20, 0x30));
    EXPECT_EQ(label->getToolTipText().toStdString(), "Tip\ntwo");
    EXPECT_EQ(label->getProperties()->getString(String(u"skinPart"), String()).toStdString(),
              "header");
    // The cursors are compared by address: the window system has to hand out the same object for
    // the same number.
    EXPECT_EQ(label->getMouseCursor().get(), system->getMouseCursor(11).get());
    // The lower limit serves the minimum and preferred sizes, the upper one the maximum.
    auto* lower = dynamic_cast<IGUISizeLimits*>(label->getSizeFilter(kMinimumSize).get());
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->getLowerContentSize());
    // Both filters must point to the same content size object, so that one lower limit serves the
    // two size types.
    EXPECT_EQ(lower->getLowerContentSize(),
              dynamic_cast<IGUISizeLimits*>(label->getSizeFilter(kPreferredSize).get())
                  ->getLowerContentSize());
    auto* upper = dynamic_cast<IGUISizeLimits*>(label->getSizeFilter(kMaximumSize).get());
    ASSERT_TRUE(upper);
    EXPECT_FALSE(upper->getLowerContentSize());
    // Text "abcd" at 7 pixels a character, two lines of 13.
    EXPECT_EQ(label->getSizeOfType(kMinimumSize).width, 28);
    EXPECT_EQ(label->getSizeOfType(kMinimumSize).height, 26);
    EXPECT_EQ(label->getSizeOfType(kMaximumSize), (SLayoutSize{0, 0, true, true}));

    // Select groups compare without case; a field alone is in no ring.
    auto& red = dynamic_cast<ISelectField&>(*frame->findChild(String(u"red"), false));
    auto& green = dynamic_cast<ISelectField&>(*frame->findChild(String(u"green"), false));
    auto& alone = dynamic_cast<ISelectField&>(*frame->findChild(String(u"alone"), false));
    ASSERT_TRUE(red.getGroup());
    EXPECT_EQ(red.getGroup().get(), green.getGroup().get());
    // The casts here and below bring both pointers to the same base type. An object with several
    // interfaces can have a different address for each of them, so the comparison needs one common
    // type.
    EXPECT_EQ(red.getGroup()->getNext(&red).get(), static_cast<IWindow*>(&green));
    EXPECT_FALSE(alone.getGroup());

    // The padded group: its id outside, the inner id and the children inside.
    const P<ILayoutItem> pad = frame->findItem(String(u"pad"), false);
    const P<ILayoutItem> inner = frame->findItem(String(u"inner"), true);
    ASSERT_TRUE(pad && inner);
    EXPECT_EQ(dynamic_cast<ILayoutGroup&>(*inner).getItem(0).get(),
              static_cast<ILayoutItem*>(frame->findChild(String(u"padded"), false).get()));
    EXPECT_TRUE(dynamic_cast<CGrowLayout*>(dynamic_cast<ILayoutGroup&>(*inner).getLayout().get()));
    EXPECT_EQ(dynamic_cast<ILayoutGroup&>(*pad).getItemCount(), 3);

    // The scroll panel takes its children and layout into its content panel.
    auto* scroller =
        dynamic_cast<IScrollPanel*>(frame->findChild(String(u"scroller"), false).get());
    ASSERT_TRUE(scroller);
    EXPECT_EQ(scroller->getScrollPolicy(), kScrollVertical);
    // A search that is not recursive finds the child directly in the content panel, so it was not
    // added to the scroll panel itself.
    EXPECT_TRUE(scroller->getContentPanel()->findChild(String(u"scrolled"), false));
    EXPECT_TRUE(scroller->getContentPanel()->getLayout());

    // Higher than every monitor: skipped with its subtree.
    EXPECT_FALSE(frame->findItem(String(u"tall"), true));
    EXPECT_FALSE(frame->findChild(String(u"never"), true));
    EXPECT_TRUE(frame->findItem(String(u"textSpace"), false));
}

TEST_F(GUIBuilder, EveryErrorWithItsText) {
    struct Case {
        std::string description;
        std::string expected;
    };
    // Every case builds the id x. The two not found cases show that an id must exist, and that one
    // nested inside a frame cannot be built on its own. A scroll panel without a scroll type is an
    // error with an empty name after the colon, while a split panel without an orientation is
    // accepted.
    const Case cases[] = {
        {"<gui><frame id='x'></gui>",
         "XML Parse Error in file '(text)', line 1.\n\nError reading end tag."},
        {"<gui><include/></gui>",
         "Error parsing GUI file (file '(text)', line 1). No attribute 'uri' was found."},
        {"<gui><frame id='y'/></gui>",
         "Cannot build component with the ID 'x': component not found."},
        {"<gui><frame id='y'><button id='x'/></frame></gui>",
         "Cannot build component with the ID 'x': component not found."},
        {"<gui><space id='x'/></gui>", "Parent window is needed but not specified."},
        {"<gui><frame id='x' layout='grid'/></gui>", "Unknown layout type: 'grid'."},
        {"<gui><widget id='x'/></gui>", "Unknown component type: widget."},
        {"<gui><splitpanel id='x' orient='diagonal'/></gui>",
         "Unknown split panel orientation: diagonal."},
        {"<gui><scrollpanel id='x' scroll='diagonal'/></gui>", "Unknown scroll type: diagonal."},
        {"<gui><scrollpanel id='x'/></gui>", "Unknown scroll type: ."},
        {"<gui><button id='x' windowsystem='nope'/></gui>", "Invalid window system id: 'nope'."},
        {"<gui><button id='x' childwindowsystem='nope'/></gui>",
         "Invalid window system id: 'nope'."},
        {"<gui><button id='x'><details><sizelimit/></details></button></gui>",
         "No size limit type provided."},
        {"<gui><button id='x'><details><sizelimit limit='middle'/></details></button></gui>",
         "Unknown size limit type: middle."},
        {"<gui><button id='x'><details><sizelimit limit='lower' sizetype='huge'/></details>"
         "</button></gui>",
         "Unknown size type: huge."},
        {"<gui><button id='x' backcolor='red'/></gui>", "Error parsing color value."},
    };
    for (const Case& c : cases) {
        // The whole message is compared, so changing the wording, the file name or the line number
        // in an error means changing this table.
        EXPECT_EQ(errorOf(c.description), c.expected) << c.description;
    }
    // The URI is complete, so no base URI is needed and the failure comes from the file that is
    // not there.
    EXPECT_THROW(builder->loadFile(
                     CURI(String::fromUTF8Bytes("file://" + (kFixtures / "missing.xml").string()))),
                 CException);
}

TEST_F(GUIBuilder, WindowSystemsAndSplitPanelsFromTheirIds) {
    const P<CRecordingWindowSystem> other = newObject<CRecordingWindowSystem>();
    getWindowSystemRegistry()->put(String(u"other"), other);
    // The attribute is written windowSystem and its value OTHER, although the system is registered
    // as other, so neither the attribute name nor the id depends on case.
    builder->loadFromString(
        String(u"<gui><button id='x' windowSystem='OTHER' childwindowsystem=''/>"
               u"<splitpanel id='s' orient='VERT'/><splitpanel id='t'/></gui>"));
    const P<IWindow> button = build(u"x");
    EXPECT_EQ(button->getWindowSystem().get(), static_cast<IWindowSystem*>(other.get()));
    EXPECT_FALSE(button->getChildWindowSystem());
    // The pointer returned by build ends with this statement, but the fixture's list keeps the
    // window alive. VERT gives orientation 1, and leaving the attribute out gives 0.
    EXPECT_EQ(dynamic_cast<ISplitPanel&>(*build(u"s")).getOrientation(), 1);
    EXPECT_EQ(dynamic_cast<ISplitPanel&>(*build(u"t")).getOrientation(), 0);
    // TearDown removes only the default system, so the extra entry has to be taken out here.
    getWindowSystemRegistry()->put(String(u"other"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::test
