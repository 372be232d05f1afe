/*
 * Shows date and time pickers in real windows and compares three things: the value set or typed,
 * the value read back, and what listeners and callbacks hear. Values are compared as fixed-width
 * text, and one test's recorders and callbacks append to the same log, so the order between them
 * can be checked as well as the content. One test changes values from the program and expects
 * silence; the other drives mouse and keyboard and expects listeners before callbacks. The native
 * text field is looked up after a scene has been shown.
 */
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "vanto/gui/DateTimePicker.h"
#include "vanto/gui/win32/CoreDateTimePicker.h"
#include "vanto/gui/win32/tests/TestValueControls.h"
#include "vanto/gui/win32/tests/ValueScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// Zero padding gives ordinary values a fixed layout, so they can be compared as strings and cut at
// fixed positions. A time without a date reads "0000-00-00 13:45:10.250", which is 23 characters
// and fits the buffer.
std::string fieldsOf(const SDateTimeValue& value) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", value.year, value.month,
                  value.day, value.hour, value.minute, value.second, value.millisecond);
    return text;
}

// Takes the fields as they come, without a range check, so that the tests can also build values
// that are no date or time, such as 2027-02-29 or 24:00.
SDateTimeValue dateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                        std::int32_t minute, std::int32_t second, std::int32_t millisecond) {
    SDateTimeValue value{};
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    value.millisecond = millisecond;
    return value;
}

// The name tells recorders apart in a shared log. The log is held by reference, so the vector must
// still exist whenever a change is reported.
class CChangeRecorder : public CObject, public IDateTimePickerDateTimeChangeListener {
public:
    CChangeRecorder(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void dateTimeChanged(IDateTimePicker&, bool isDate, const SDateTimeValue& value) override {
        // With a one-letter name the prefix is 7 characters long, as in "B date " or "A time ".
        // The typing test cuts the value out by that length.
        m_log.push_back(m_name + (isDate ? " date " : " time ") + fieldsOf(value));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The picker must already have its peer, so the tests call this after the scene is shown. A core
// window of another type makes the reference cast throw std::bad_cast, which fails the test.
CCoreDateTimePicker& peerOf(CDateTimePicker& picker) {
    return dynamic_cast<CCoreDateTimePicker&>(*picker.getCoreWindow());
}

// Searches depth first, the window itself before its children, and returns the first text control
// found or null if there is none. The window passed in must not be null.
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

// Where the first characters of the picker's text stand on the screen.
wxPoint startOfText(IWindow& picker) {
    wxTextCtrl* const text = textIn(nativeOf(picker));
    // Six pixels in from the left edge and halfway down, a click lands on the first field of the
    // text. Without a text control the result is the point (0, 0).
    return text ? text->ClientToScreen(wxPoint(6, text->GetSize().GetHeight() / 2)) : wxPoint();
}

TEST(DateTimePickerPeerTest, ProgramValuesKeepTheFieldsOfTheModeAndTellNobody) {
    CValueScene scene("Schedule");
    // The last argument picks the mode: true for a date, false for a time of day.
    const auto date = scene.place(newObject<CDateTimePicker>(nullptr, true, 0, nullptr, true));
    const auto time = scene.place(newObject<CDateTimePicker>(nullptr, true, 0, nullptr, false));
    std::vector<std::string> log;
    date->addDateTimeChangeListener(newObject<CChangeRecorder>("A", log).get());
    time->getCallbacks().add(
        [&log](IDateTimePicker&, const SDateTimeValue&) { log.push_back("callback"); });
    ASSERT_TRUE(scene.show(300));
    EXPECT_TRUE(peerOf(*date).isDateMode());
    EXPECT_FALSE(peerOf(*time).isDateMode());

    struct SCase {
        CDateTimePicker* picker;
        SDateTimeValue given;
        const char* read;
    };
    // The order of the rows matters, because all of them run on the same two pickers and a refused
    // value is expected to leave the one before it. 2027 is no leap year, so 2027-02-29 leaves
    // 2028-02-29 standing; 24:00 and 07:60 both leave 23:59:59.999.
    const SCase cases[] = {
        // A date alone, whatever time the value carries.
        {date.get(), dateTime(2026, 12, 17, 10, 30, 5, 7), "2026-12-17 00:00:00.000"},
        {date.get(), dateTime(2028, 2, 29, 0, 0, 0, 0), "2028-02-29 00:00:00.000"},
        // No valid date: the picker keeps what it shows.
        {date.get(), dateTime(2027, 2, 29, 0, 0, 0, 0), "2028-02-29 00:00:00.000"},
        {date.get(), dateTime(2027, 13, 1, 0, 0, 0, 0), "2028-02-29 00:00:00.000"},
        {date.get(), SDateTimeValue{}, "2028-02-29 00:00:00.000"},
        // A time of day alone, whatever date the value carries.
        {time.get(), dateTime(1999, 3, 4, 13, 45, 10, 250), "0000-00-00 13:45:10.250"},
        {time.get(), dateTime(0, 0, 0, 0, 0, 0, 0), "0000-00-00 00:00:00.000"},
        {time.get(), dateTime(0, 0, 0, 23, 59, 59, 999), "0000-00-00 23:59:59.999"},
        {time.get(), dateTime(0, 0, 0, 24, 0, 0, 0), "0000-00-00 23:59:59.999"},
        {time.get(), dateTime(0, 0, 0, 7, 60, 0, 0), "0000-00-00 23:59:59.999"},
    };
    for (const SCase& c : cases) {
        // The value is read back without running events in between, so setting it has to take
        // effect at once.
        c.picker->setDateTime(c.given);
        EXPECT_EQ(fieldsOf(c.picker->getDateTime()), c.read) << fieldsOf(c.given);
    }
    // Gives queued events a chance to run first; a late notification would otherwise slip past the
    // check for an empty log.
    yieldToEvents();
    EXPECT_TRUE(log.empty());

    // The size does not follow the value; it leaves room for the sample date and the buttons.
    for (CDateTimePicker* picker : {date.get(), time.get()}) {
        CCoreDateTimePicker& peer = peerOf(*picker);
        const SLayoutSize hint = peer.getSizeOfType(kPreferredSize);
        const CSize sample = peer.measureText("HL.02.01.1971", nullptr);
        EXPECT_GE(hint.width, sample.width + 24);
        EXPECT_GE(hint.height, sample.height + 6);
        // One value serves both pickers, as each takes the fields of its own mode. It differs from
        // what they showed when the hint was measured, so a width that followed the value could
        // show up here.
        picker->setDateTime(dateTime(2030, 11, 30, 8, 8, 8, 0));
        EXPECT_EQ(peer.getSizeOfType(kPreferredSize).width, hint.width);
        EXPECT_EQ(peer.getSizeOfType(kMinimumSize).height, hint.height);
        EXPECT_EQ(peer.getSizeOfType(kMaximumSize).width, -1);
    }
}

TEST(DateTimePickerPeerTest, UserChangesReachListenersFirstThenCallbacks) {
    const CInputLock input;
    std::vector<std::string> log;
    wxUIActionSimulator sim;

    CValueScene dateScene("Burn later");
    dateScene.label("Burn the disc on");
    const auto date = dateScene.place(newObject<CDateTimePicker>(nullptr, true, 0, nullptr, true));
    dateScene.label("The drive must stay connected until then.");
    // Listeners added before the peer exists are copied: B is told before A.
    const auto first = newObject<CChangeRecorder>("A", log);
    date->addDateTimeChangeListenerFrail(dateScene.keep(first));
    date->addDateTimeChangeListener(newObject<CChangeRecorder>("B", log).get());
    date->getCallbacks().add([&log](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("callback 1 " + fieldsOf(value));
    });
    // Also reads the picker during the call, which proves that getDateTime already returns the new
    // value when the callbacks run.
    date->getCallbacks().add([&log](IDateTimePicker& picker, const SDateTimeValue& value) {
        log.push_back("callback 2 " + fieldsOf(value) + " shown " + fieldsOf(picker.getDateTime()));
    });
    ASSERT_TRUE(dateScene.show(320));
    date->setDateTime(dateTime(2026, 12, 17, 0, 0, 0, 0));
    yieldToEvents();

    // The user types the 24th over the date as the picker shows it and leaves the field.
    wxTextCtrl* const dateText = textIn(nativeOf(*date));
    ASSERT_NE(dateText, nullptr);
    std::string shown = dateText->GetValue().utf8_string();
    // The layout of the date is the picker's own, so the test edits the text it shows instead of
    // composing one. In a numeric date for 2026-12-17 the digits "17" occur just once, as the day,
    // and "24" has the same length.
    const std::size_t day = shown.find("17");
    ASSERT_NE(day, std::string::npos) << shown;
    shown.replace(day, 2, "24");
    clickAt(sim, startOfText(*date));
    // Selects the whole text, so that the typed date replaces it instead of being inserted.
    sim.Char('a', wxMOD_CONTROL);
    yieldToEvents();
    sim.Text(shown.c_str());
    sim.Char(WXK_TAB);
    const std::string picked = "2026-12-24 00:00:00.000";
    // Callback 1 is the last to be told of a change, so its line with the typed date means that
    // the others have been told too.
    ASSERT_TRUE(
        waitFor([&log, &picked] { return !log.empty() && log.back() == "callback 1 " + picked; }));
    yieldToEvents();
    // The picker reports each date the typing makes (the year as it grows), the last one the
    // date typed; each change goes to B, A, then the callbacks, the one added last first.
    ASSERT_EQ(log.size() % 4, 0u);
    // Each change takes four lines, and the check above keeps log[i + 3] in range. Dropping 7
    // characters from "B date 2026-12-24 00:00:00.000" leaves the value that the other three lines
    // must repeat.
    for (std::size_t i = 0; i < log.size(); i += 4) {
        const std::string value = log[i].substr(7);
        EXPECT_EQ(log[i], "B date " + value);
        EXPECT_EQ(log[i + 1], "A date " + value);
        EXPECT_EQ(log[i + 2], "callback 2 " + value + " shown " + value);
        EXPECT_EQ(log[i + 3], "callback 1 " + value);
    }
    EXPECT_EQ(log.back(), "callback 1 " + picked);
    dateScene.movePointerAway(sim);
    dateScene.screenshot("peer-date-picker");

    // The time picker: the user steps the hour up.
    log.clear();
    CValueScene timeScene("Burn later");
    timeScene.label("Start the burn at");
    const auto time = timeScene.place(newObject<CDateTimePicker>(nullptr, true, 0, nullptr, false));
    timeScene.label("The computer must not sleep until then.");
    ASSERT_TRUE(timeScene.show(320, CPoint{420, 40}));
    // Unlike in the date scene, the listener and callback are added once the window is shown,
    // which covers registration on a live peer.
    time->addDateTimeChangeListener(newObject<CChangeRecorder>("A", log).get());
    time->getCallbacks().add([&log](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("callback " + fieldsOf(value));
    });
    time->setDateTime(dateTime(0, 0, 0, 13, 45, 10, 0));
    yieldToEvents();
    EXPECT_TRUE(log.empty());
    // The click puts the caret in the hour, the first field, so the Up key turns 13:45:10 into
    // 14:45:10 and leaves minutes and seconds alone.
    clickAt(sim, startOfText(*time));
    sim.Char(WXK_UP);
    // One step makes two lines, the listener's and then the callback's.
    ASSERT_TRUE(waitFor([&log] { return log.size() >= 2; }));
    yieldToEvents();
    EXPECT_EQ(log.front(), "A time 0000-00-00 14:45:10.000");
    EXPECT_EQ(log.at(1), "callback 0000-00-00 14:45:10.000");
    EXPECT_EQ(fieldsOf(time->getDateTime()), "0000-00-00 14:45:10.000");

    // A listener taken off hears no more changes.
    time->removeDateTimeChangeListener(interfaceCast<IDateTimePickerDateTimeChangeListener>(
        time->getDateTimeChangeListeners()->next().get()));
    log.clear();
    // The caret is still in the hour field, so this steps 14 to 15 without another click.
    sim.Char(WXK_UP);
    ASSERT_TRUE(waitFor([&log] { return !log.empty(); }));
    yieldToEvents();
    // Comparing the whole log shows both that the callback still hears the change, once, and that
    // the removed listener adds no line.
    EXPECT_EQ(log, std::vector<std::string>{"callback 0000-00-00 15:45:10.000"});
    timeScene.movePointerAway(sim);
    timeScene.screenshot("peer-time-picker");
}

}  // namespace
}  // namespace vanto::gui::win32
