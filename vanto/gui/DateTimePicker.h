#pragma once

#include <cstdint>

#include "vanto/gui/DateTimePickerInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable date-time picker ("vanto.gui.CoreDateTimePickerFactory"): picks a calendar date
// or a time of day, chosen at construction for good. The value and the display format live
// only in the peer: without one setDateTime and setFormat do nothing and getDateTime gives all
// fields 0, and a new peer starts with the native picker's own value. The picker keeps the
// listeners (the master copy every new peer copies) and the callbacks; on a change by the user
// the peer tells the listeners (last added first) before it calls the callbacks (last added
// first) with the new value. GUI thread only.
class CDateTimePicker : public CWindow, public virtual IDateTimePicker {
public:
    CDateTimePicker(IValueList* properties, bool noProperties, std::int32_t flags,
                    IWindowSystem* windowSystem, bool selectDate);
    ~CDateTimePicker() override;

    bool isSelectDate() const { return m_selectDate; }

    void setDateTime(const SDateTimeValue& value) override;
    SDateTimeValue getDateTime() override;
    void setFormat(const String& format) override;
    Callbacks& getCallbacks() override { return m_callbacks; }
    void addDateTimeChangeListenerFrail(IDateTimePickerDateTimeChangeListener* listener) override;
    void addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) override;
    bool removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) override;
    P<IFrailEnum> getDateTimeChangeListeners() override { return m_listeners.createEnum(); }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreDateTimePicker> m_peer;
    TFrailArray<IDateTimePickerDateTimeChangeListener> m_listeners;
    Callbacks m_callbacks;
    bool m_selectDate;
};

}  // namespace vanto::gui
