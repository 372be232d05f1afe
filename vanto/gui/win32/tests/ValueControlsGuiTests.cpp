/*
 * One long test builds a dialog from an XML description, drives it with simulated mouse and
 * keyboard input and compares what listeners and callbacks report. Everything reported goes as
 * text into one shared log, so both the values and the order of the calls can be checked; the log
 * is cleared before each control's turn. The steps build on each other: the window system and
 * image loader are registered before the build, the observers added before the frame is shown, and
 * the native checks follow once it is on screen. The helpers find native text fields and turn
 * windows into screen points for the simulator.
 */
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/gui/DateTimePicker.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/ImageButton.h"
#include "vanto/gui/ImageDisplay.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/ProgressBar.h"
#include "vanto/gui/SliderBar.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/CoreImageButton.h"
#include "vanto/gui/win32/CoreProgressBar.h"
#include "vanto/gui/win32/CoreSliderBar.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// TW_GUI_FIXTURES has to name the directory that holds images/cover.svg and images/disc.svg.
const std::string kFixtures = TW_GUI_FIXTURES;

// The burn dialog of a photo disc, as the suite describes its windows: a cover preview, the
// write speed, a schedule, the progress of the last run and the burn button.
std::string description() {
    // The raw string is closed and reopened around kFixtures, so the path goes into the XML
    // unescaped and must not contain quotes, ampersands or angle brackets. The ids are the names
    // by which the test looks the controls up, so both must change together.
    return R"(<gui>
  <frame id="photoDisc" text="Photo disc" layout="growVert" resizable="false">
    <paddedlayoutgroup width="14" height="12" layout="growVert" horzGrow="1" vertGrow="1">
      <layoutgroup layout="growHorz" horzGrow="1">
        <space horzGrow="1"/>
        <imagedisplay id="cover" image=")" +
           kFixtures + R"(/images/cover.svg"/>
        <space horzGrow="1"/>
      </layoutgroup>
      <space height="10"/>
      <textfield id="speedLabel" text="Write speed" horzGrow="1"/>
      <sliderbar id="speed" maxpos="50" stepsize="8" tickmarkdelta="16" barheightfactor="1.5"
                 orient="horz" horzGrow="1"/>
      <space height="6"/>
      <textfield id="scheduleLabel" text="Burn on" horzGrow="1"/>
      <layoutgroup layout="growHorz" horzGrow="1">
        <datetimepicker id="day" mode="selectdate" horzGrow="3"/>
        <space width="8"/>
        <datetimepicker id="hour" mode="selecttime" horzGrow="2"/>
      </layoutgroup>
      <space height="10"/>
      <textfield id="progressLabel" text="Last run: 62 % written" horzGrow="1"/>
      <progressbar id="progress" barheightfactor="abc" horzGrow="1"/>
      <space height="12"/>
      <layoutgroup layout="growHorz" horzGrow="1">
        <space horzGrow="1"/>
        <imagebutton id="burn" text="Burn disc" image=")" +
           kFixtures + R"(/images/disc.svg"/>
      </layoutgroup>
    </paddedlayoutgroup>
  </frame>
</gui>)";
}

// Fields that are not set appear as zeros, which lets one format serve both pickers: a date reads
// 2026-12-31 00:00:00 and a time 0000-00-00 22:30:00.
std::string fieldsOf(const SDateTimeValue& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day,
                  v.hour, v.minute, v.second);
    return text;
}

// Writes its name and the new value to the shared log, so the position of an entry shows when this
// listener was called. The log is held by reference and must outlive the last call.
class CPickerLog : public CObject, public IDateTimePickerDateTimeChangeListener {
public:
    CPickerLog(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void dateTimeChanged(IDateTimePicker&, bool, const SDateTimeValue& value) override {
        m_log.push_back(m_name + " " + fieldsOf(value));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Logs only its name, as a press carries no value. The log is held by reference here too.
class CButtonLog : public CObject, public IButtonListener {
public:
    CButtonLog(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void buttonPressed(IButton&) override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Searches depth first, starting with the window itself, and returns the first text field or null
// if there is none. The window must not be null.
wxTextCtrl* textIn(wxWindow* window) {
    if (auto* const text = wxDynamicCast(window, wxTextCtrl)) {
        return text;
    }
    for (wxWindow* child : window->GetChildren()) {
        if (wxTextCtrl* const text = textIn(child)) {
            return text;
        }
    }
    return nullptr;
}

// A point 6 pixels inside the left edge of the picker's text field, halfway down, in screen
// coordinates as the simulator needs them. A picker without a text field gives 0, 0.
wxPoint startOfText(IWindow& picker) {
    wxTextCtrl* const text = textIn(nativeOf(picker));
    return text ? text->ClientToScreen(wxPoint(6, text->GetSize().GetHeight() / 2)) : wxPoint();
}

// The division drops the remainder: a window at x 60 that is 101 wide gives 60 + 50 = 110.
wxPoint centreOf(IWindow& window) {
    const wxRect rect = nativeOf(window)->GetScreenRect();
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

template <class T>
P<T> control(IWindow& frame, const char16_t* id) {
    // The cast gives null both for an unknown id and for a control of another type, so callers
    // have to check the result.
    return P<T>(dynamic_cast<T*>(frame.findChild(String(id), true).get()));
}

TEST(ValueControlsGuiTest, ABuiltDialogOfValueAndImageControls) {
    const CInputLock input;
    // The registry and the image manager are shared beyond this test, so both entries are taken
    // back at its end. The loader has to be there before the build, because the description names
    // SVG images.
    getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
    const P<format::svg::CSvgLoader> svg = newObject<format::svg::CSvgLoader>();
    getImageManager()->addImageLoader(svg.get());
    const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    builder->loadFromString(String::fromUTF8Bytes(description()));
    const P<IWindow> frame = builder->build(String(u"photoDisc"), nullptr, nullptr, true);
    ASSERT_TRUE(frame);

    const auto cover = control<CImageDisplay>(*frame, u"cover");
    const auto speed = control<CSliderBar>(*frame, u"speed");
    const auto day = control<CDateTimePicker>(*frame, u"day");
    const auto hour = control<CDateTimePicker>(*frame, u"hour");
    const auto progress = control<CProgressBar>(*frame, u"progress");
    const auto burn = control<CImageButton>(*frame, u"burn");
    // Everything below uses these pointers unchecked, so the test stops here if one is missing.
    ASSERT_TRUE(cover && speed && day && hour && progress && burn);
    // What the builder read from the attributes ("abc" is no number: the factor stays 1).
    EXPECT_TRUE(cover->getImage());
    EXPECT_EQ(speed->getMaxPos(), 50.0);
    EXPECT_EQ(speed->getStepSize(), 8.0);
    EXPECT_EQ(speed->getTickMarkDelta(), 16.0);
    EXPECT_EQ(speed->getBarHeightFactor(), 1.5);
    EXPECT_TRUE(day->isSelectDate());
    EXPECT_FALSE(hour->isSelectDate());
    EXPECT_EQ(progress->getBarHeightFactor(), 1.0);
    EXPECT_TRUE(burn->getImage());
    EXPECT_EQ(burn->getText().toStdString(), "Burn disc");

    progress->setMaxPos(100);
    progress->setPos(62);
    std::vector<std::string> log;
    // Two callbacks that differ only in their letter, so that the log shows which one ran first.
    speed->getCallbacks().add(
        [&log](ISliderBar& s) { log.push_back("speed A " + std::to_string(s.getPos())); });
    speed->getCallbacks().add(
        [&log](ISliderBar& s) { log.push_back("speed B " + std::to_string(s.getPos())); });
    // The same listener object also serves the day picker below; the log is cleared between the
    // two pickers' turns, so its entries do not mix.
    const auto first = newObject<CPickerLog>("listener 1", log);
    const auto second = newObject<CPickerLog>("listener 2", log);
    hour->addDateTimeChangeListener(first.get());
    hour->addDateTimeChangeListener(second.get());
    hour->getCallbacks().add([&log](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("callback 1 " + fieldsOf(value));
    });
    hour->getCallbacks().add([&log](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("callback 2 " + fieldsOf(value));
    });
    day->addDateTimeChangeListener(first.get());
    day->getCallbacks().add([&log](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("day callback " + fieldsOf(value));
    });
    // The temporary hold ends with this statement, so the button has to keep the listener itself
    // for the click below to be logged.
    burn->addButtonListener(newObject<CButtonLog>("burn listener", log).get());
    burn->getCallbacks().add([&log](IButton&) { log.push_back("burn callback"); });

    auto* const frameWindow = dynamic_cast<CFrameWindow*>(frame.get());
    ASSERT_TRUE(frameWindow);
    const SLayoutSize request{360, 0, true, false};
    frameWindow->fitToContent(kPreferredSize, &request);
    frameWindow->setPosition(CPoint{60, 60});
    frame->setVisible(true);
    // Simulated input goes to whatever is on the screen, so the test waits until the frame is
    // really visible.
    ASSERT_TRUE(waitFor([&frame] { return nativeOf(*frame)->IsShownOnScreen(); }));
    SDateTimeValue when{};
    when.year = 2026;
    when.month = 12;
    when.day = 24;
    day->setDateTime(when);
    // Reset so that the date does not carry over; the time picker's value is later expected with a
    // date of zeros.
    when = SDateTimeValue{};
    when.hour = 21;
    when.minute = 30;
    hour->setDateTime(when);
    // Gives a notification that is still queued the chance to reach the log before it is checked
    // for being empty.
    yieldToEvents();
    EXPECT_TRUE(log.empty());  // values set by the program tell nobody

    // The progress bar shows 62 of 100; the image button has its image and its text.
    auto* const bar = dynamic_cast<CCoreProgressBar*>(progress->getCoreWindow().get());
    ASSERT_TRUE(bar);
    // The native bar runs from 0 to 65535: 0.62 x 65535 is 40631.7, and adding 0.5 before the cut
    // rounds it to 40632.
    EXPECT_EQ(bar->getNativePosition(), static_cast<std::int32_t>(62.0 / 100.0 * 65535 + 0.5));

    wxUIActionSimulator sim;
    // Two steps to the right with the keys: 50 / 8 gives 6 native steps, so step 2 stores
    // 2 / 6 x 50, and each move runs the callbacks, the one added last first.
    clickAt(sim, centreOf(*speed));
    yieldToEvents();
    auto* const slider = wxDynamicCast(nativeOf(*speed), wxSlider);
    ASSERT_TRUE(slider);
    slider->SetFocus();
    // The click may have moved the slider and filled the log, so the native value, the position
    // and the log are all put back before the keys are sent.
    slider->SetValue(0);
    speed->setPos(0);
    log.clear();
    sim.Char(WXK_RIGHT);
    // Lets the first key be handled before the second is sent.
    yieldToEvents();
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(waitFor([slider] { return slider->GetValue() == 2; }));
    yieldToEvents();
    // About 16.666667, not 2 x 8 = 16: the step size only determines the number of native steps,
    // which then divide the whole range evenly.
    const double stored = 2.0 / 6.0 * 50.0;
    EXPECT_DOUBLE_EQ(speed->getPos(), stored);
    // Guards the index below, as size() - 2 would wrap around for a shorter log. Only the last two
    // entries are compared, those of the second key.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "speed B " + std::to_string(stored));
    EXPECT_EQ(log.back(), "speed A " + std::to_string(stored));
    speed->unrealize();
    EXPECT_DOUBLE_EQ(speed->getPos(), stored);  // the user's value outlives the peer
    speed->realize();
    frame->relayout();
    yieldToEvents();
    // The new peer has to turn the stored value back into a native step: 16.67 / 50 x 6 gives 2
    // again.
    EXPECT_EQ(dynamic_cast<CCoreSliderBar&>(*speed->getCoreWindow()).getNativePosition(), 2);

    // The date picker: the user types the 31st over the day.
    log.clear();
    wxTextCtrl* const dayText = textIn(nativeOf(*day));
    ASSERT_TRUE(dayText);
    std::string shown = dayText->GetValue().utf8_string();
    // The day is replaced inside the text the picker shows, so the test need not know the order of
    // day, month and year. In 2026-12-24 the digits 24 occur only as the day.
    const std::size_t at = shown.find("24");
    ASSERT_NE(at, std::string::npos) << shown;
    shown.replace(at, 2, "31");
    clickAt(sim, startOfText(*day));
    dayText->SetFocus();
    yieldToEvents();
    // Selects the whole text, so that what is typed next replaces it instead of being added to it.
    sim.Char('a', wxMOD_CONTROL);
    yieldToEvents();
    sim.Text(shown.c_str());
    sim.Char(WXK_TAB);
    const std::string eve = "2026-12-31 00:00:00";
    // Waits for the final value only, since typing may report other dates on the way. On failure
    // the typed text and the log are printed.
    ASSERT_TRUE(waitFor([&log, &eve] {
        return !log.empty() && log.back() == "day callback " + eve;
    })) << shown
        << " / " << ::testing::PrintToString(log);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "listener 1 " + eve);
    EXPECT_EQ(fieldsOf(day->getDateTime()), eve);

    // The time picker: the hour steps up; both listeners hear it before the callbacks.
    log.clear();
    // The click near the start of the text puts the cursor on the hour, so the up key changes
    // 21:30 to 22:30 and not the minutes.
    clickAt(sim, startOfText(*hour));
    sim.Char(WXK_UP);
    // Four entries are due, from two listeners and two callbacks. The events handled after the
    // wait would bring in a fifth, which the exact comparison below would catch.
    ASSERT_TRUE(waitFor([&log] { return log.size() >= 4; }));
    yieldToEvents();
    const std::string later = "0000-00-00 22:30:00";
    // Within each group the one added last is called first.
    EXPECT_EQ(log, (std::vector<std::string>{"listener 2 " + later, "listener 1 " + later,
                                             "callback 2 " + later, "callback 1 " + later}));

    // The image button: a click tells its listener, then its callback.
    log.clear();
    clickAt(sim, centreOf(*burn));
    ASSERT_TRUE(waitFor([&log] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"burn listener", "burn callback"}));
    auto* const button = dynamic_cast<CCoreImageButton*>(burn->getCoreWindow().get());
    ASSERT_TRUE(button);

    // The dialog as the user sees it, with the pointer away from it.
    const wxRect rect = nativeOf(*frame)->GetScreenRect();
    sim.MouseMove(rect.GetRight() + 40, rect.GetBottom() + 40);
    // Fixes the focus, so the picture does not depend on the control that was used last.
    nativeOf(*burn)->SetFocus();
    yieldToEvents();
    saveScreenshot(captureWindow(*nativeOf(*frame)), "controls-images");

    // The frame gives up its native windows and the remaining events are handled before the loader
    // and the window system are taken out of the registries.
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
    getImageManager()->removeImageLoader(svg.get());
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::win32
