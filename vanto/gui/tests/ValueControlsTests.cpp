#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/SystemErrors.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/DateTimePicker.h"
#include "vanto/gui/ImageButton.h"
#include "vanto/gui/ImageDisplay.h"
#include "vanto/gui/ProgressBar.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/ScrollPanel.h"
#include "vanto/gui/SliderBar.h"
#include "vanto/gui/tests/ControlTestSupport.h"
#include "vanto/gui/testsupport/RecordingValueControls.h"

namespace vanto::gui::test {
namespace {

SDateTimeValue dateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
    SDateTimeValue value{};
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    value.millisecond = ms;
    return value;
}

std::string fields(const SDateTimeValue& v) {
    return std::to_string(v.year) + "-" + std::to_string(v.month) + "-" + std::to_string(v.day) +
           " " + std::to_string(v.hour) + ":" + std::to_string(v.minute) + ":" +
           std::to_string(v.second) + "." + std::to_string(v.millisecond) + " " +
           std::to_string(v.microsecond) + " " + std::to_string(v.dayOfWeek) + " " +
           std::to_string(v.zoneMinutes) + " " + std::to_string(v.standardOffset) + " " +
           std::to_string(v.appliedOffset);
}

P<IImage> newImage(std::int32_t width, std::int32_t height) {
    return newObject<CRGBAImage>(CSize{width, height}, CRGBAPixelFormat::bgra32());
}

class ValueControls : public ::testing::Test, public ControlFixture {
protected:
    // The calls the control's peers were given, without their creation and the text read
    // back when a peer goes.
    std::vector<std::string> peerCalls(const std::string& name) {
        std::vector<std::string> calls;
        for (const std::string& entry : system->callLog->matching(name + ".")) {
            if (entry.find(".create") == std::string::npos &&
                entry.find(".getText") == std::string::npos) {
                calls.push_back(entry.substr(name.size() + 1));
            }
        }
        return calls;
    }
};

// A listener of the picker that logs what it is told, with the mode.
class CPickerListener : public CObject, public IDateTimePickerDateTimeChangeListener {
public:
    CPickerListener(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void dateTimeChanged(IDateTimePicker&, bool isDate, const SDateTimeValue& value) override {
        m_log.push_back(m_name + (isDate ? " date " : " time ") + fields(value));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(ValueControls, ProgressBarStoresEveryValueAsGivenAndTellsThePeerEachTime) {
    const auto bar = newObject<CProgressBar>(nullptr, true, 0, nullptr);
    bar->setId(String(u"bar"));
    EXPECT_EQ(bar->getPos(), 0.0);
    EXPECT_EQ(bar->getMaxPos(), 1.0);
    EXPECT_EQ(bar->getBarHeightFactor(), 1.0);
    // Without a peer the values are only stored; the first peer reads them.
    bar->setMaxPos(100);
    bar->setPos(150);
    shown(bar);
    auto* peer = peerOf<CRecordingProgressBarPeer>(*bar);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->position, 150.0);
    EXPECT_EQ(peer->maximum, 100.0);
    EXPECT_TRUE(peerCalls("bar").empty());

    struct Step {
        void (CProgressBar::*set)(double);
        double value;
        double (CProgressBar::*get)() const;
        const char* call;
    };
    const Step steps[] = {
        {&CProgressBar::setPos, -5, &CProgressBar::getPos, "setPos -5"},
        {&CProgressBar::setPos, -5, &CProgressBar::getPos, "setPos -5"},  // no equality test
        {&CProgressBar::setMaxPos, 0, &CProgressBar::getMaxPos, "setMaxPos 0"},
        {&CProgressBar::setBarHeightFactor, 2, &CProgressBar::getBarHeightFactor,
         "setBarHeightFactor 2"},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        (bar.get()->*step.set)(step.value);
        EXPECT_EQ((bar.get()->*step.get)(), step.value) << step.call;
        expected.push_back(step.call);
    }
    EXPECT_EQ(peerCalls("bar"), expected);

    bar->unrealize();
    bar->realize();
    peer = peerOf<CRecordingProgressBarPeer>(*bar);
    EXPECT_EQ(peer->position, -5.0);
    EXPECT_EQ(peer->maximum, 0.0);
    EXPECT_EQ(peer->factor, 2.0);
}

TEST_F(ValueControls, SliderValuesReachThePeerAndAUserMoveIsStoredBeforeTheCallbacks) {
    const auto slider = newObject<CSliderBar>(nullptr, true, 0, nullptr);
    slider->setId(String(u"slider"));
    EXPECT_EQ(slider->getOrientation(), kSliderHorizontal);
    EXPECT_EQ(slider->getMaxPos(), 1.0);
    EXPECT_EQ(slider->getStepSize(), 0.0);
    EXPECT_EQ(slider->getTickMarkDelta(), 0.0);
    slider->setMaxPos(100);
    slider->setStepSize(1);
    slider->setTickMarkDelta(10);
    slider->setPos(37.4);
    slider->setOrientation(2);  // stored as given; the peer shows it horizontal
    EXPECT_EQ(slider->getPos(), 37.4);
    shown(slider);
    auto* peer = peerOf<CRecordingSliderBarPeer>(*slider);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->maximum, 100.0);
    EXPECT_EQ(peer->stepSize, 1.0);
    EXPECT_EQ(peer->tickMarkDelta, 10.0);
    EXPECT_EQ(peer->position, 37.4);
    EXPECT_EQ(peer->orientation, 2);

    slider->getCallbacks().add([this](ISliderBar& s) {
        log.push_back("A " + std::to_string(static_cast<int>(s.getPos())));
    });
    slider->getCallbacks().add([this](ISliderBar& s) {
        log.push_back("B " + std::to_string(static_cast<int>(s.getPos())));
    });
    peer->moveThumb(37.0);
    EXPECT_EQ(log, (std::vector<std::string>{"B 37", "A 37"}));
    // The owner heard the move through setPos, which reached the peer once more.
    EXPECT_EQ(peerCalls("slider"), (std::vector<std::string>{"setPos 37"}));

    // While a peer exists the position is the peer's; the user's value survives the peer.
    peer->position = 12.5;
    EXPECT_EQ(slider->getPos(), 12.5);
    slider->unrealize();
    EXPECT_EQ(slider->getPos(), 37.0);
    // Setters without a peer only store; 150 beyond the maximum stays 150.
    slider->setPos(150);
    EXPECT_EQ(slider->getPos(), 150.0);
    slider->realize();
    EXPECT_EQ(peerOf<CRecordingSliderBarPeer>(*slider)->position, 150.0);
    EXPECT_EQ(slider->getPos(), 150.0);
    // Callbacks survive the new peer.
    log.clear();
    peerOf<CRecordingSliderBarPeer>(*slider)->moveThumb(50);
    EXPECT_EQ(log, (std::vector<std::string>{"B 50", "A 50"}));
}

TEST_F(ValueControls, PickerWithoutAPeerHoldsNoValue) {
    const auto picker = newObject<CDateTimePicker>(nullptr, true, 0, nullptr, true);
    picker->setId(String(u"picker"));
    picker->setDateTime(dateTime(2026, 12, 17, 10, 0, 0, 0));
    picker->setFormat(String(u"yyyy"));
    EXPECT_EQ(fields(picker->getDateTime()), fields(SDateTimeValue{}));
    shown(picker);
    // The new peer was told nothing of the calls before it.
    EXPECT_TRUE(peerCalls("picker").empty());
    EXPECT_EQ(fields(picker->getDateTime()), fields(SDateTimeValue{}));
}

TEST_F(ValueControls, PickerKeepsTheFieldsOfItsMode) {
    struct Case {
        bool selectDate;
        SDateTimeValue given;
        SDateTimeValue read;
    };
    const Case cases[] = {
        {true, dateTime(2026, 12, 17, 13, 45, 10, 500), dateTime(2026, 12, 17, 0, 0, 0, 0)},
        {false, dateTime(2026, 12, 17, 13, 45, 10, 500), dateTime(0, 0, 0, 13, 45, 10, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectDate ? "date mode" : "time mode");
        const auto picker =
            shown(newObject<CDateTimePicker>(nullptr, true, 0, nullptr, c.selectDate));
        EXPECT_EQ(peerOf<CRecordingDateTimePickerPeer>(*picker)->selectDate, c.selectDate);
        picker->setDateTime(c.given);
        EXPECT_EQ(fields(picker->getDateTime()), fields(c.read));
    }
}

TEST_F(ValueControls, PickerTellsListenersBeforeCallbacksAcrossPeers) {
    const auto picker = newObject<CDateTimePicker>(nullptr, true, 0, nullptr, false);
    picker->setId(String(u"picker"));
    const auto a = newObject<CPickerListener>("A", log);
    const auto b = newObject<CPickerListener>("B", log);
    picker->addDateTimeChangeListenerFrail(a.get());  // before the peer exists
    shown(picker);
    picker->addDateTimeChangeListener(b.get());  // while it exists
    picker->getCallbacks().add([this](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("C " + fields(value));
    });
    picker->getCallbacks().add([this](IDateTimePicker&, const SDateTimeValue& value) {
        log.push_back("D " + fields(value));
    });
    const SDateTimeValue picked = dateTime(2026, 1, 2, 8, 30, 0, 0);
    const std::string time = fields(dateTime(0, 0, 0, 8, 30, 0, 0));
    peerOf<CRecordingDateTimePickerPeer>(*picker)->pick(picked);
    EXPECT_EQ(log, (std::vector<std::string>{"B time " + time, "A time " + time, "D " + time,
                                             "C " + time}));

    // A new peer copies both entries with their kind of hold and tells them the same way.
    picker->unrealize();
    picker->realize();
    auto* peer = peerOf<CRecordingDateTimePickerPeer>(*picker);
    const P<IFrailEnum> entries = peer->listeners.createEnum();
    EXPECT_FALSE(entries->next().isStrong());
    EXPECT_TRUE(entries->next().isStrong());
    log.clear();
    peer->pick(picked);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.front(), "B time " + time);

    // Removing reaches the peer first, then the picker's own list.
    EXPECT_TRUE(picker->removeDateTimeChangeListener(a.get()));
    EXPECT_FALSE(picker->removeDateTimeChangeListener(a.get()));
    EXPECT_EQ(peerCalls("picker"),
              (std::vector<std::string>{"addDateTimeChangeListener", "removeDateTimeChangeListener",
                                        "removeDateTimeChangeListener"}));
    log.clear();
    peer->pick(picked);
    EXPECT_EQ(log, (std::vector<std::string>{"B time " + time, "D " + time, "C " + time}));
}

TEST_F(ValueControls, ImageDisplayHoldsItsImageAndFlags) {
    const P<IImage> image = newImage(20, 10);
    const auto display =
        newObject<CImageDisplay>(nullptr, nullptr, nullptr, nullptr, nullptr, true, 0, nullptr);
    display->setId(String(u"display"));
    EXPECT_FALSE(display->getImage());
    EXPECT_FALSE(display->isScaleToFit());
    EXPECT_TRUE(display->isResizable());

    const std::int32_t before = dynamic_cast<CObject&>(*image).getRefCount();
    display->setImage(image.get());
    display->setImage(image.get());
    EXPECT_EQ(dynamic_cast<CObject&>(*image).getRefCount(), before + 1);
    display->setScaleToFit(true);
    shown(display);
    auto* peer = peerOf<CRecordingImageDisplayPeer>(*display);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->image.get(), image.get());
    EXPECT_TRUE(peer->scaleToFit);
    EXPECT_TRUE(peer->resizable);

    // No equality test: the same value still reaches the peer.
    display->setScaleToFit(true);
    display->setResizable(false);
    display->setImage(nullptr);
    EXPECT_EQ(
        peerCalls("display"),
        (std::vector<std::string>{"setScaleToFit true", "setResizable false", "setImage none"}));
    EXPECT_EQ(dynamic_cast<CObject&>(*image).getRefCount(), before);
    EXPECT_FALSE(display->getImage());

    // Made with a parent: the display is its child, set up with the image.
    const auto child = newObject<CImageDisplay>(image.get(), frame.get(), nullptr, nullptr, nullptr,
                                                true, 0, nullptr);
    EXPECT_EQ(child->getParentWindow(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(child->getImage().get(), image.get());
    ASSERT_TRUE(peerOf<CRecordingImageDisplayPeer>(*child));
    EXPECT_EQ(peerOf<CRecordingImageDisplayPeer>(*child)->image.get(), image.get());
}

TEST_F(ValueControls, ImageButtonIsAButtonWithAnImage) {
    const P<IImage> image = newImage(16, 16);
    const auto button = newObject<CImageButton>(String(u"Burn"), image.get(), nullptr, nullptr,
                                                nullptr, nullptr, true, 0, nullptr);
    EXPECT_EQ(button->getText().toStdString(), "Burn");
    EXPECT_EQ(button->getImage().get(), image.get());
    const auto a = listener("A");
    const auto b = listener("B");
    button->addButtonListener(a.get());
    shown(button);
    auto* peer = peerOf<CRecordingImageButtonPeer>(*button);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->image.get(), image.get());
    // The button's listener calls reach the image button's peer.
    button->addButtonListenerFrail(b.get());
    button->getCallbacks().add([this](IButton&) { log.push_back("C"); });
    button->getCallbacks().add([this](IButton&) { log.push_back("D"); });
    peer->press();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "D", "C"}));
    EXPECT_EQ(peerCalls("Burn"), (std::vector<std::string>{"addButtonListener"}));

    const P<IImage> other = newImage(8, 8);
    button->setImage(other.get());
    EXPECT_EQ(peer->image.get(), other.get());
    button->unrealize();
    button->realize();
    peer = peerOf<CRecordingImageButtonPeer>(*button);
    EXPECT_EQ(peer->image.get(), other.get());
    log.clear();
    peer->press();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "D", "C"}));
    button->removeButtonListener(b.get());
}

TEST_F(ValueControls, AMissingFactoryLeavesTheControlWithoutAPeer) {
    const P<CRecordingWindowSystem> bare = newObject<CRecordingWindowSystem>();
    for (const char16_t* key :
         {corefactory::kProgressBar, corefactory::kSliderBar, corefactory::kDateTimePicker,
          corefactory::kImageDisplay, corefactory::kImageButton}) {
        bare->removeCoreWindowFactory(String(key), bare->getCoreWindowFactory(String(key)).get());
    }
    const P<CFrameWindow> host = newTestFrame(*bare, String(u"host"));
    const std::vector<P<IWindow>> controls = {
        newObject<CProgressBar>(nullptr, true, 0, nullptr),
        newObject<CSliderBar>(nullptr, true, 0, nullptr),
        newObject<CDateTimePicker>(nullptr, true, 0, nullptr, true),
        newObject<CImageDisplay>(nullptr, nullptr, nullptr, nullptr, nullptr, true, 0, nullptr),
        newObject<CImageButton>(String(), nullptr, nullptr, nullptr, nullptr, nullptr, true, 0,
                                nullptr),
    };
    for (const P<IWindow>& control : controls) {
        EXPECT_THROW(host->addChild(control.get(), nullptr), CNoSuchObjectError);
        EXPECT_FALSE(control->hasCoreWindow());
        host->removeChild(control.get());
    }
    host->unrealize();
}

TEST_F(ValueControls, ScrollSubPanelsHaveTheirOwnPeersAndOutliveTheirPanelSafely) {
    P<CScrollPanel> panel = newObject<CScrollPanel>(nullptr, true, 0, nullptr);
    shown(panel);
    const P<IWindow> content = panel->getContentPanel();
    const P<IWindow> top = panel->getTopPanel();
    for (const P<IWindow>& sub : {content, top}) {
        auto* subPanel = interfaceCast<IScrollSubPanel>(sub.get());
        ASSERT_TRUE(subPanel);
        EXPECT_EQ(subPanel->getScrollPanel().get(), static_cast<IScrollPanel*>(panel.get()));
        EXPECT_TRUE(sub->hasCoreWindow());
    }
    EXPECT_EQ(system->callLog->matching("create content panel").size(), 1u);
    EXPECT_EQ(system->callLog->matching("create top panel").size(), 1u);

    // A sub-panel that someone keeps after its scroll panel went answers no scroll panel.
    frame->removeChild(panel.get());
    panel = nullptr;
    EXPECT_FALSE(interfaceCast<IScrollSubPanel>(content.get())->getScrollPanel());
    EXPECT_FALSE(interfaceCast<IScrollSubPanel>(top.get())->getScrollPanel());
}

}  // namespace
}  // namespace vanto::gui::test
