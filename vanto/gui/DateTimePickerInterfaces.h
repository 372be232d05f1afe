#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/TimeManager.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;

// The date-time value that controls hand around (date pickers and their listeners): the
// framework's broken-down date and time; a value made with {} has every field 0.
using SDateTimeValue = TimeFields;
}  // namespace vanto

namespace vanto::gui {

class IDateTimePicker;

// Told when the user changed the picker's value: the date fields in date mode, the time fields
// in time mode, every other field 0.
class IDateTimePickerDateTimeChangeListener : public virtual IBase {
public:
    virtual void dateTimeChanged(IDateTimePicker& picker, bool isDate,
                                 const SDateTimeValue& value) = 0;
};

// The peer of a date-time picker: a native picker of a date or of a time of day (fixed when it
// is made) that holds the value. Values it gives carry only the fields of its mode.
class ICoreDateTimePicker : public virtual ICoreWindow {
public:
    // Date mode shows the value's date; time mode today's date with the value's time of day.
    virtual void setDateTime(const SDateTimeValue& value) = 0;
    // All fields 0 when the picker has no valid value.
    virtual SDateTimeValue getDateTime() = 0;
    // A display format in the native picker's syntax.
    virtual void setFormat(const String& format) = 0;
    virtual void addDateTimeChangeListenerFrail(IDateTimePickerDateTimeChangeListener* l) = 0;
    virtual void addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual void removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* l) = 0;
};

// The portable date-time picker: a front to its peer, which alone holds the value. GUI thread
// only.
class IDateTimePicker : public virtual IWindow {
public:
    // Called with the picker and the new value after every change by the user.
    using Callbacks = TCallbackList<IDateTimePicker&, const SDateTimeValue&>;

    virtual void setDateTime(const SDateTimeValue& value) = 0;
    virtual SDateTimeValue getDateTime() = 0;
    virtual void setFormat(const String& format) = 0;
    virtual Callbacks& getCallbacks() = 0;
    virtual void addDateTimeChangeListenerFrail(IDateTimePickerDateTimeChangeListener* l) = 0;
    virtual void addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* l) = 0;
    // The entries registered so far, each with its strong or frail flag.
    virtual P<IFrailEnum> getDateTimeChangeListeners() = 0;
};

// Registered as "vanto.gui.CoreDateTimePickerFactory"; selectDate is 1 for a date picker and 0
// for a time picker.
class ICoreDateTimePickerFactory : public virtual IBase {
public:
    virtual P<ICoreDateTimePicker> createCoreDateTimePicker(IDateTimePicker* owner,
                                                            IValueList* properties,
                                                            bool noProperties,
                                                            std::int32_t selectDate) = 0;
};

}  // namespace vanto::gui
