#pragma once

#include "vanto/core/FrailArray.h"
#include "vanto/gui/DateTimePickerInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxDateTime;

namespace vanto::gui::win32 {

// The peer of a portable date-time picker: a wxDatePickerCtrl (drop-down calendar) in date
// mode, a wxTimePickerCtrl in time mode; the mode is fixed when it is made. The toolkit's
// pickers show the locale's forms: a format given to setFormat is not shown. Values going in
// that name no valid date (or time of day) are ignored; values coming out carry only the
// fields of the mode. A change by the user tells the listeners (last added first, each held
// for its call), then the owner's callbacks in list order; the program's changes tell nobody.
// The owner is not held: it owns the peer. GUI thread only. Raises CCastError when the
// owner's parent has no core window of this back end.
class CCoreDateTimePicker : public CCoreWindow, public virtual ICoreDateTimePicker {
public:
    static P<CCoreDateTimePicker> create(IDateTimePicker* owner, bool dateMode,
                                         IWin32WindowSystem* windowSystem);

    CCoreDateTimePicker(IDateTimePicker* owner, bool dateMode, IWin32WindowSystem* windowSystem,
                        wxWindow* window);

    void setDateTime(const SDateTimeValue& value) override;
    SDateTimeValue getDateTime() override;
    void setFormat(const String&) override {}
    void addDateTimeChangeListenerFrail(IDateTimePickerDateTimeChangeListener* l) override;
    void addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) override;
    void removeDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* l) override;

    bool isDateMode() const { return m_dateMode; }

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    void notifyDateTimeChange(const SDateTimeValue& value);

    TFrailArray<IDateTimePickerDateTimeChangeListener> m_listeners;
    IDateTimePicker* m_owner;
    const bool m_dateMode;
};

// The toolkit's date-time of a value: its date at midnight (date mode) or today with its time
// of day (time mode); an invalid wxDateTime when those fields name no valid date or time.
wxDateTime toWxDateTime(const SDateTimeValue& value, bool dateMode);
// The fields of the mode from a toolkit date-time, every other field 0 (all 0 when invalid).
SDateTimeValue fromWxDateTime(const wxDateTime& time, bool dateMode);

}  // namespace vanto::gui::win32
