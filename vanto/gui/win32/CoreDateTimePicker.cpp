/*
 * Turns portable date-time values into toolkit ones and back, and runs a native date or time
 * picker as the peer of a portable one. A value from the program passes through setDateTime and
 * toWxDateTime into the control. A change by the user arrives in onReflectedCommand, is converted
 * by fromWxDateTime and leaves through notifyDateTimeChange. The mode given at creation decides
 * which control is built, which fields are converted and which event is reported.
 */
#include "vanto/gui/win32/CoreDateTimePicker.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/datetime.h>
#include <wx/settings.h>
#include <wx/timectrl.h>

#include <algorithm>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/ListenerCopy.h"

namespace vanto::gui::win32 {

namespace {

// The text whose extent sizes the picker in both modes.
constexpr const char16_t* kSampleText = u"HL.02.01.1971";
// Room for the drop-down or spin buttons beside the text.
constexpr std::int32_t kButtonRoom = 24;
constexpr std::int32_t kVerticalGap = 6;
// The years a picker takes.
constexpr std::int32_t kFirstYear = 1601;
// Both limits are themselves accepted.
constexpr std::int32_t kLastYear = 30827;

std::int32_t edge(wxSystemMetric which, wxWindow* window) {
    // GetMetric answers -1 for a metric the platform does not have; the fallback keeps such a
    // value from shrinking the picker's frame.
    const int value = wxSystemSettings::GetMetric(which, window);
    return value > 0 ? value : 2;
}

}  // namespace

wxDateTime toWxDateTime(const SDateTimeValue& value, bool dateMode) {
    if (dateMode) {
        // The month has to be in range before it is cast to the enumeration and used to look up
        // the month's length.
        if (value.year < kFirstYear || value.year > kLastYear || value.month < 1 ||
            value.month > 12) {
            return wxDateTime();
        }
        // The toolkit counts months from 0, so February, 2 in the value, becomes 1 here.
        const auto month = static_cast<wxDateTime::Month>(value.month - 1);
        // The length depends on the year too: 29 February passes for 2024 but gives an invalid
        // date for 2023.
        if (value.day < 1 || value.day > wxDateTime::GetNumberOfDays(month, value.year)) {
            return wxDateTime();
        }
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(value.day), month, value.year);
    }
    // Second 60 is refused as well, so 23:59:60 gives an invalid result.
    if (value.hour < 0 || value.hour > 23 || value.minute < 0 || value.minute > 59 ||
        value.second < 0 || value.second > 59 || value.millisecond < 0 || value.millisecond > 999) {
        return wxDateTime();
    }
    wxDateTime time;
    // Today's date with the value's time of day.
    time.Set(static_cast<wxDateTime::wxDateTime_t>(value.hour),
             static_cast<wxDateTime::wxDateTime_t>(value.minute),
             static_cast<wxDateTime::wxDateTime_t>(value.second),
             static_cast<wxDateTime::wxDateTime_t>(value.millisecond));
    return time;
}

SDateTimeValue fromWxDateTime(const wxDateTime& time, bool dateMode) {
    SDateTimeValue value{};
    if (!time.IsValid()) {
        return value;
    }
    if (dateMode) {
        value.year = time.GetYear();
        // Undoes the shift made in toWxDateTime: the toolkit's 0 is January, 1 in the value.
        value.month = static_cast<std::int32_t>(time.GetMonth()) + 1;
        value.day = time.GetDay();
    } else {
        value.hour = time.GetHour();
        value.minute = time.GetMinute();
        value.second = time.GetSecond();
        value.millisecond = time.GetMillisecond();
    }
    return value;
}

P<CCoreDateTimePicker> CCoreDateTimePicker::create(IDateTimePicker* owner, bool dateMode,
                                                   IWin32WindowSystem* windowSystem) {
    // Looked up before the control is made, so a failure here leaves no native window behind.
    wxWindow* const parent = parentWindowOf(*owner);
    const wxWindowID id = allocateControlIdOf(*owner);
    wxWindow* picker = nullptr;
    if (dateMode) {
        // An invalid start value makes the picker begin at the current date; any other start has
        // to come through setDateTime.
        picker = new wxDatePickerCtrl(parent, id, wxDefaultDateTime, wxPoint(0, 0), wxSize(0, 0),
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxCLIP_SIBLINGS);
    } else {
        picker = new wxTimePickerCtrl(parent, id, wxDefaultDateTime, wxPoint(0, 0), wxSize(0, 0),
                                      wxTP_DEFAULT | wxCLIP_SIBLINGS);
    }
    picker->Show(owner->isVisible());
    return newObject<CCoreDateTimePicker>(owner, dateMode, windowSystem, picker);
}

CCoreDateTimePicker::CCoreDateTimePicker(IDateTimePicker* owner, bool dateMode,
                                         IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true), m_owner(owner), m_dateMode(dateMode) {
    // Takes over the listeners the owner gathered before this peer existed, since
    // notifyDateTimeChange walks only m_listeners.
    copyListenerEntries(m_listeners, owner->getDateTimeChangeListeners().get());
}

void CCoreDateTimePicker::setDateTime(const SDateTimeValue& value) {
    const wxDateTime time = toWxDateTime(value, m_dateMode);
    // The date picker is made without wxDP_ALLOWNONE and so must not be given an invalid date; the
    // value shown stays as it was.
    if (!time.IsValid()) {
        return;
    }
    // Neither picker sends an event for the program's value.
    if (auto* const date = wxDynamicCast(m_window, wxDatePickerCtrl)) {
        date->SetValue(time);
    } else if (auto* const clock = wxDynamicCast(m_window, wxTimePickerCtrl)) {
        clock->SetValue(time);
    }
}

SDateTimeValue CCoreDateTimePicker::getDateTime() {
    if (auto* const date = wxDynamicCast(m_window, wxDatePickerCtrl)) {
        return fromWxDateTime(date->GetValue(), m_dateMode);
    }
    if (auto* const clock = wxDynamicCast(m_window, wxTimePickerCtrl)) {
        return fromWxDateTime(clock->GetValue(), m_dateMode);
    }
    // Reached when the window is gone or is neither kind of picker; every field is then 0.
    return SDateTimeValue{};
}

void CCoreDateTimePicker::addDateTimeChangeListenerFrail(
    IDateTimePickerDateTimeChangeListener* listener) {
    // The second argument is all that separates this from addDateTimeChangeListener, which passes
    // true; both kinds share one list, and so one calling order and one remove.
    m_listeners.add(listener, false);
}

void CCoreDateTimePicker::addDateTimeChangeListener(
    IDateTimePickerDateTimeChangeListener* listener) {
    m_listeners.add(listener, true);
}

void CCoreDateTimePicker::removeDateTimeChangeListener(
    IDateTimePickerDateTimeChangeListener* listener) {
    m_listeners.remove(listener);
}

CSize CCoreDateTimePicker::contentToWindowSize(CSize size) {
    // With edges of 2, a text of 90 by 16 gives 90 + 4 + 24 = 118 by 16 + 4 + 6 = 26; a best size
    // of 130 by 24 then raises only the width, to 130 by 26.
    CSize framed{size.width + 2 * edge(wxSYS_EDGE_X, m_window) + kButtonRoom,
                 size.height + 2 * edge(wxSYS_EDGE_Y, m_window) + kVerticalGap};
    // Never less than the toolkit's picker needs.
    if (m_window) {
        const wxSize best = m_window->GetBestSize();
        framed.width = std::max(framed.width, best.GetWidth());
        framed.height = std::max(framed.height, best.GetHeight());
    }
    return framed;
}

SLayoutSize CCoreDateTimePicker::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    // Every type but the maximum gets this same size, which does not depend on the value shown.
    const CSize size = contentToWindowSize(measureText(String(kSampleText), nullptr));
    return SLayoutSize{size.width, size.height, true, true};
}

void CCoreDateTimePicker::notifyDateTimeChange(const SDateTimeValue& value) {
    // The owner owns this peer, so a listener that drops the last other reference to it would
    // otherwise destroy both in the middle of the calls.
    const P<IDateTimePicker> owner(m_owner);
    // A local copy, so that the calls below read no member of the peer.
    const bool dateMode = m_dateMode;
    m_listeners.notify([&](IDateTimePickerDateTimeChangeListener& listener) {
        listener.dateTimeChanged(*owner, dateMode, value);
    });
    // The callback added last is called first.
    const auto entries = owner->getCallbacks().entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->callback(*owner, value);
    }
}

bool CCoreDateTimePicker::onReflectedCommand(wxCommandEvent& event) {
    const wxEventType type = event.GetEventType();
    // An event of the other mode's type is not reported. The cast below relies on this test,
    // because the toolkit sends both of these types as wxDateEvent.
    if ((m_dateMode && type == wxEVT_DATE_CHANGED) || (!m_dateMode && type == wxEVT_TIME_CHANGED)) {
        notifyDateTimeChange(
            fromWxDateTime(static_cast<wxDateEvent&>(event).GetDate(), m_dateMode));
    }
    // The base class sees the event whether or not it was reported, and its answer is the result.
    return CCoreWindow::onReflectedCommand(event);
}

}  // namespace vanto::gui::win32
