/*
 * Implements recording peers for five value and image controls, and the one factory object that
 * makes them. A peer reads its starting state from its owner when it is built, without logging;
 * later setters both log what they are given and store it. moveThumb and pick run the opposite
 * way: they change the peer's state first and then call the owner, its listeners or its callbacks
 * as a user's action would. New peers pass through the window system's adopt before the control
 * receives them, so their creation is logged ahead of later calls.
 */
#include "vanto/gui/testsupport/RecordingValueControls.h"

#include <sstream>

#include "vanto/core/Cast.h"
#include "vanto/gui/ControlPattern.h"

namespace vanto::gui::test {

namespace {

// Uses the stream's default format of six significant digits, which is what expected log lines
// must match: 0.5 gives 0.5, 40.0 gives 40 and 1234567 gives 1.23457e+06.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

// Adds the owner's entries to a peer's list, strong and frail as they are.
template <class L>
void copyEntries(const P<IFrailEnum>& entries, TFrailArray<L>& into) {
    // A null enumeration counts as empty, so an owner without listeners needs no special case.
    while (entries && entries->hasMore()) {
        const PFrail<IBase> entry = entries->next();
        // Entries that do not implement L are skipped, so no null listener gets into the array.
        if (auto* const listener = interfaceCast<L>(entry.get())) {
            into.add(listener, entry.isStrong());
        }
    }
}

// Fields are written without padding, so 5 March 2024, 07:04:09 and 20 milliseconds reads 2024-3-5
// 7:4:9.20. The part after the point is a count of milliseconds, not a decimal fraction.
std::string fieldsText(const SDateTimeValue& v) {
    std::ostringstream out;
    out << v.year << '-' << v.month << '-' << v.day << ' ' << v.hour << ':' << v.minute << ':'
        << v.second << '.' << v.millisecond;
    return out.str();
}

// One object implements all five factory interfaces and is registered under five keys. It has no
// state besides the window system pointer, so that system must outlive calls to it.
class CValueControlFactories : public CObject,
                               public ICoreProgressBarFactory,
                               public ICoreSliderBarFactory,
                               public ICoreDateTimePickerFactory,
                               public ICoreImageDisplayFactory,
                               public ICoreImageButtonFactory {
public:
    explicit CValueControlFactories(CRecordingWindowSystem* system) : m_system(system) {}

    P<ICoreProgressBar> createCoreProgressBar(IProgressBar* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingProgressBarPeer>(owner, m_system->callLog), "progress bar");
    }
    P<ICoreSliderBar> createCoreSliderBar(ISliderBar* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingSliderBarPeer>(owner, m_system->callLog), "slider bar");
    }
    P<ICoreDateTimePicker> createCoreDateTimePicker(IDateTimePicker* owner, IValueList*, bool,
                                                    std::int32_t selectDate) override {
        // The mode is fixed here for the peer's whole life: any non-zero selectDate makes a date
        // picker, 0 a time picker. The log's kind text tells the two apart.
        return kept(
            newObject<CRecordingDateTimePickerPeer>(owner, selectDate != 0, m_system->callLog),
            selectDate != 0 ? "date picker" : "time picker");
    }
    P<ICoreImageDisplay> createCoreImageDisplay(IImageDisplay* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingImageDisplayPeer>(owner, m_system->callLog),
                    "image display");
    }
    P<ICoreImageButton> createCoreImageButton(IImageButton* owner, IValueList*, bool) override {
        return kept(newObject<CRecordingImageButtonPeer>(owner, m_system->callLog), "image button");
    }

private:
    // Returns the concrete peer type, so each create method can convert it to its own interface
    // after adopt has seen it as a core window.
    template <class Peer>
    P<Peer> kept(const P<Peer>& peer, const char* kind) {
        m_system->adopt(peer, kind);
        return peer;
    }

    // The window system holds the factories; they point back without a reference.
    CRecordingWindowSystem* m_system;
};

}  // namespace

CRecordingProgressBarPeer::CRecordingProgressBarPeer(IProgressBar* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log),
      factor(owner->getBarHeightFactor()),
      position(owner->getPos()),
      maximum(owner->getMaxPos()) {}

void CRecordingProgressBarPeer::setBarHeightFactor(double value) {
    log("setBarHeightFactor", number(value));
    factor = value;
}

void CRecordingProgressBarPeer::setPos(double value) {
    log("setPos", number(value));
    position = value;
}

void CRecordingProgressBarPeer::setMaxPos(double value) {
    log("setMaxPos", number(value));
    maximum = value;
}

CRecordingSliderBarPeer::CRecordingSliderBarPeer(ISliderBar* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log),
      slider(owner),
      orientation(owner->getOrientation()),
      factor(owner->getBarHeightFactor()),
      position(owner->getPos()),
      maximum(owner->getMaxPos()),
      stepSize(owner->getStepSize()),
      tickMarkDelta(owner->getTickMarkDelta()) {}

void CRecordingSliderBarPeer::setOrientation(std::int32_t value) {
    log("setOrientation", std::to_string(value));
    orientation = value;
}

void CRecordingSliderBarPeer::setBarHeightFactor(double value) {
    log("setBarHeightFactor", number(value));
    factor = value;
}

void CRecordingSliderBarPeer::setPos(double value) {
    log("setPos", number(value));
    position = value;
}

void CRecordingSliderBarPeer::setMaxPos(double value) {
    log("setMaxPos", number(value));
    maximum = value;
}

void CRecordingSliderBarPeer::setStepSize(double value) {
    log("setStepSize", number(value));
    stepSize = value;
}

void CRecordingSliderBarPeer::setTickMarkDelta(double value) {
    log("setTickMarkDelta", number(value));
    tickMarkDelta = value;
}

// The peer's position changes before the owner is told, so getPos already answers with the new
// value if the owner or a callback asks. The local reference keeps the owner alive until its
// callbacks have run.
void CRecordingSliderBarPeer::moveThumb(double value) {
    position = value;
    const P<ISliderBar> owner(slider);
    owner->setPos(value);
    fireCallbacks(owner->getCallbacks(), *owner);
}

SDateTimeValue fieldsOfMode(const SDateTimeValue& value, bool selectDate) {
    // Value-initialised, so the fields of the other mode stay 0. In date mode 2024-3-5 7:04
    // becomes 2024-3-5 0:00; in time mode it becomes 0-0-0 7:04.
    SDateTimeValue fields{};
    if (selectDate) {
        fields.year = value.year;
        fields.month = value.month;
        fields.day = value.day;
    } else {
        fields.hour = value.hour;
        fields.minute = value.minute;
        fields.second = value.second;
        fields.millisecond = value.millisecond;
    }
    return fields;
}

CRecordingDateTimePickerPeer::CRecordingDateTimePickerPeer(IDateTimePicker* owner, bool date,
                                                           const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), picker(owner), selectDate(date) {
    // Listeners added to the picker before this peer existed are taken over here; without this,
    // pick would not reach them.
    copyEntries(owner->getDateTimeChangeListeners(), listeners);
}

void CRecordingDateTimePickerPeer::setDateTime(const SDateTimeValue& given) {
    // The log shows the value as given, with all its fields, while the peer stores the reduced
    // one. A test can thus check both what the control sent and what the picker would show.
    log("setDateTime", fieldsText(given));
    value = fieldsOfMode(given, selectDate);
}

void CRecordingDateTimePickerPeer::setFormat(const String& text) {
    // A null format is stored as an empty string, and the log entry then has no argument.
    format = text.isNull() ? std::string() : text.toStdString();
    log("setFormat", format);
}

void CRecordingDateTimePickerPeer::addDateTimeChangeListenerFrail(
    IDateTimePickerDateTimeChangeListener* l) {
    log("addDateTimeChangeListenerFrail");
    listeners.add(l, false);
}

void CRecordingDateTimePickerPeer::addDateTimeChangeListener(
    IDateTimePickerDateTimeChangeListener* l) {
    log("addDateTimeChangeListener");
    listeners.add(l, true);
}

void CRecordingDateTimePickerPeer::removeDateTimeChangeListener(
    IDateTimePickerDateTimeChangeListener* l) {
    log("removeDateTimeChangeListener");
    listeners.remove(l);
}

void CRecordingDateTimePickerPeer::pick(const SDateTimeValue& picked) {
    value = fieldsOfMode(picked, selectDate);
    // Copies the value and the mode before telling anyone. A listener that calls setDateTime
    // changes value, but those after it and the callbacks still get the value that was picked.
    const SDateTimeValue told = value;
    const bool date = selectDate;
    tellListeners<IDateTimePicker>(
        *picker, listeners,
        [&told, date](IDateTimePickerDateTimeChangeListener& listener, IDateTimePicker& owner) {
            listener.dateTimeChanged(owner, date, told);
        });
    // The callbacks come after the peer's listeners and belong to the picker, so the picker is
    // held by a reference while they run.
    const P<IDateTimePicker> owner(picker);
    fireCallbacks(owner->getCallbacks(), *owner, told);
}

CRecordingImageDisplayPeer::CRecordingImageDisplayPeer(IImageDisplay* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log),
      image(owner->getImage()),
      scaleToFit(owner->isScaleToFit()),
      resizable(owner->isResizable()) {}

void CRecordingImageDisplayPeer::setScaleToFit(bool scale) {
    log("setScaleToFit", flag(scale));
    scaleToFit = scale;
}

void CRecordingImageDisplayPeer::setResizable(bool value) {
    log("setResizable", flag(value));
    resizable = value;
}

void CRecordingImageDisplayPeer::setImage(IImage* value) {
    log("setImage", value ? "image" : "none");
    image = value;
}

// Name, listeners and press come from the button peer; this class adds the image alone.
CRecordingImageButtonPeer::CRecordingImageButtonPeer(IImageButton* owner, const P<CCallLog>& log)
    : CRecordingButtonPeer(owner, log), image(owner->getImage()) {}

void CRecordingImageButtonPeer::setImage(IImage* value) {
    log("setImage", value ? "image" : "none");
    image = value;
}

void registerRecordingValueControls(CRecordingWindowSystem& system) {
    const P<CValueControlFactories> factories = newObject<CValueControlFactories>(&system);
    // The same object goes in under each key. A further control needs its key in this list as well
    // as its interface on the factory class.
    for (const char16_t* key :
         {corefactory::kProgressBar, corefactory::kSliderBar, corefactory::kDateTimePicker,
          corefactory::kImageDisplay, corefactory::kImageButton}) {
        system.addCoreWindowFactory(String(key), factories.get());
    }
}

}  // namespace vanto::gui::test
