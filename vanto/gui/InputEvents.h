#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"

namespace vanto {
class IURI;
}

namespace vanto::gui {

// Base of event objects: the object the event concerns (the portable window).
class IEvent : public virtual IBase {
public:
    virtual P<IBase> getSource() const = 0;
};

// Mouse-button actions and buttons.
enum EMouseButtonAction : std::int32_t {
    kButtonPressed = 0,
    kButtonReleased = 1,
    kButtonClicked = 2,
    kButtonDoubleClicked = 3
};
enum EMouseButton : std::int32_t {
    kLeftButton = 0,
    kRightButton = 1,
    kMiddleButton = 2,
    kExtraButton1 = 3,
    kExtraButton2 = 4
};
// Crossing: the pointer entered (0) or left (1) the window.
enum EMouseCrossing : std::int32_t { kPointerEntered = 0, kPointerLeft = 1 };
// Key actions.
enum EKeyAction : std::int32_t { kKeyPressed = 0, kKeyReleased = 1 };

class IMouseButtonEvent : public virtual IEvent {
public:
    virtual std::int32_t getAction() const = 0;
    virtual std::int32_t getButton() const = 0;
    // Client coordinates of the window that produced the event.
    virtual CPoint getPosition() const = 0;
};

class IMouseCrossEvent : public virtual IEvent {
public:
    virtual std::int32_t getCrossing() const = 0;
};

class IMouseMoveEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    // Rotation in notches, positive away from the user.
    virtual double getDelta() const = 0;
    virtual std::int32_t getWheelCode() const = 0;
    // Screen coordinates.
    virtual CPoint getPosition() const = 0;
};

class IMouseDragEvent : public virtual IEvent {
public:
    virtual CPoint getStartPosition() const = 0;
    virtual CPoint getPosition() const = 0;
    virtual std::int32_t getButton() const = 0;
};

class IKeyEvent : public virtual IEvent {
public:
    virtual std::int32_t getAction() const = 0;
    // The framework key code; 9 is Tab.
    virtual std::int32_t getKeyCode() const = 0;
};

class IFileDropEvent : public virtual IEvent {
public:
    // The drop point in client coordinates; (-1, -1) when the system reports none.
    virtual CPoint getPosition() const = 0;
    // One IURI per dropped file, in the order the system lists them.
    virtual P<IEnum> getFiles() const = 0;
};

// The common part of the event classes: the source, held for the event's life.
class CEventBase : public CObject, public virtual IEvent {
public:
    explicit CEventBase(IBase* source) : m_source(source) {}
    P<IBase> getSource() const override { return m_source; }

private:
    P<IBase> m_source;
};

// Events are built by whoever delivers them, handed to every listener by reference and
// dropped after the last one; a listener that keeps one adds a reference. Immutable.
class CMouseButtonEvent : public CEventBase, public virtual IMouseButtonEvent {
public:
    CMouseButtonEvent(IBase* source, std::int32_t action, std::int32_t button, CPoint point)
        : CEventBase(source), m_action(action), m_button(button), m_point(point) {}
    std::int32_t getAction() const override { return m_action; }
    std::int32_t getButton() const override { return m_button; }
    CPoint getPosition() const override { return m_point; }

private:
    std::int32_t m_action;
    std::int32_t m_button;
    CPoint m_point;
};

class CMouseCrossEvent : public CEventBase, public virtual IMouseCrossEvent {
public:
    CMouseCrossEvent(IBase* source, std::int32_t crossing)
        : CEventBase(source), m_crossing(crossing) {}
    std::int32_t getCrossing() const override { return m_crossing; }

private:
    std::int32_t m_crossing;
};

class CMouseMoveEvent : public CEventBase, public virtual IMouseMoveEvent {
public:
    CMouseMoveEvent(IBase* source, CPoint point) : CEventBase(source), m_point(point) {}
    CPoint getPosition() const override { return m_point; }

private:
    CPoint m_point;
};

class CMouseWheelEvent : public CEventBase, public virtual IMouseWheelEvent {
public:
    CMouseWheelEvent(IBase* source, double delta, std::int32_t wheelCode, CPoint point)
        : CEventBase(source), m_delta(delta), m_wheelCode(wheelCode), m_point(point) {}
    double getDelta() const override { return m_delta; }
    std::int32_t getWheelCode() const override { return m_wheelCode; }
    CPoint getPosition() const override { return m_point; }

private:
    double m_delta;
    std::int32_t m_wheelCode;
    CPoint m_point;
};

class CMouseDragEvent : public CEventBase, public virtual IMouseDragEvent {
public:
    CMouseDragEvent(IBase* source, CPoint start, CPoint current, std::int32_t button)
        : CEventBase(source), m_start(start), m_current(current), m_button(button) {}
    CPoint getStartPosition() const override { return m_start; }
    CPoint getPosition() const override { return m_current; }
    std::int32_t getButton() const override { return m_button; }

private:
    CPoint m_start;
    CPoint m_current;
    std::int32_t m_button;
};

class CKeyEvent : public CEventBase, public virtual IKeyEvent {
public:
    CKeyEvent(IBase* source, std::int32_t action, std::int32_t keyCode)
        : CEventBase(source), m_action(action), m_keyCode(keyCode) {}
    std::int32_t getAction() const override { return m_action; }
    std::int32_t getKeyCode() const override { return m_keyCode; }

private:
    std::int32_t m_action;
    std::int32_t m_keyCode;
};

// The files are added by the deliverer with addFile before the event is handed out.
class CFileDropEvent : public CEventBase, public virtual IFileDropEvent {
public:
    CFileDropEvent(IBase* source, CPoint point, std::int32_t expectedFileCount);
    CPoint getPosition() const override { return m_point; }
    P<IEnum> getFiles() const override { return m_files->createEnum(); }
    void addFile(IURI* file);

private:
    CPoint m_point;
    P<IArray> m_files;
};

}  // namespace vanto::gui
