#include "vanto/gui/DateTimePicker.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CDateTimePicker::CDateTimePicker(IValueList* properties, bool noProperties, std::int32_t flags,
                                 IWindowSystem* windowSystem, bool selectDate)
    : CWindow(properties, noProperties, flags, windowSystem), m_selectDate(selectDate) {}

CDateTimePicker::~CDateTimePicker() {
    dispose();
    m_callbacks.clear();
}

void CDateTimePicker::setDateTime(const SDateTimeValue& value) {
    if (m_peer) {
        m_peer->setDateTime(value);
    }
}

SDateTimeValue CDateTimePicker::getDateTime() {
    return m_peer ? m_peer->getDateTime() : SDateTimeValue{};
}

void CDateTimePicker::setFormat(const String& format) {
    if (m_peer) {
        m_peer->setFormat(format);
    }
}

void CDateTimePicker::addDateTimeChangeListenerFrail(
    IDateTimePickerDateTimeChangeListener* listener) {
    m_listeners.add(listener, false);
    if (m_peer) {
        m_peer->addDateTimeChangeListenerFrail(listener);
    }
}

void CDateTimePicker::addDateTimeChangeListener(IDateTimePickerDateTimeChangeListener* listener) {
    m_listeners.add(listener, true);
    if (m_peer) {
        m_peer->addDateTimeChangeListener(listener);
    }
}

bool CDateTimePicker::removeDateTimeChangeListener(
    IDateTimePickerDateTimeChangeListener* listener) {
    if (m_peer) {
        m_peer->removeDateTimeChangeListener(listener);
    }
    return m_listeners.remove(listener);
}

void CDateTimePicker::createCoreWindow() {
    m_peer = makeControlPeer<ICoreDateTimePickerFactory>(
        *this, corefactory::kDateTimePicker,
        [this](ICoreDateTimePickerFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreDateTimePicker(this, properties, none, m_selectDate ? 1 : 0);
        });
    setCoreWindow(m_peer);
}

void CDateTimePicker::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
