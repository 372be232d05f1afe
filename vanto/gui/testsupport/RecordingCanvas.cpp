/*
 * Provides the canvas peer of the recording window system and the factory that makes it. The
 * factory hands the new peer to the window system, and the peer starts with the owner's flag and
 * painter. Later changes are logged first and then stored, and painting passes the owner and the
 * surface to the stored painter.
 */
#include "vanto/gui/testsupport/RecordingCanvas.h"

#include <string>

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui::test {

namespace {

const char* kindOf(ICanvasWindowPainter* painter, bool held) {
    // Checked first, so clearing the painter reads "none" through either setter.
    if (!painter) {
        return "none";
    }
    return held ? "held" : "frail";
}

class CCanvasFactory : public CObject, public ICoreCanvasWindowFactory {
public:
    explicit CCanvasFactory(CRecordingWindowSystem* system) : m_system(system) {}

    P<ICoreCanvasWindow> createCoreCanvasWindow(ICanvasWindow* owner, IValueList*, bool) override {
        const P<CRecordingCanvasPeer> peer =
            newObject<CRecordingCanvasPeer>(owner, m_system->callLog);
        m_system->adopt(peer, "canvas");
        return peer;
    }

private:
    // The window system holds the factory; it points back without a reference.
    CRecordingWindowSystem* m_system;
};

}  // namespace

CRecordingCanvasPeer::CRecordingCanvasPeer(ICanvasWindow* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log),
      canvas(owner),
      doubleBuffered(owner->isDoubleBuffered()),
      painter(owner->getPainter()) {}

void CRecordingCanvasPeer::setDoubleBuffered(bool on) {
    // The owner's flag shows whether it told the peer before storing.
    log("setDoubleBuffered", std::string(on ? "true" : "false") + ", owner " +
                                 (canvas->isDoubleBuffered() ? "true" : "false"));
    doubleBuffered = on;
}

void CRecordingCanvasPeer::setPainter(ICanvasWindowPainter* value) {
    log("setPainter", kindOf(value, true));
    // True makes the peer keep the painter alive; setPainterFrail passes false and leaves that to
    // others.
    painter = PFrail<ICanvasWindowPainter>(value, true);
}

void CRecordingCanvasPeer::setPainterFrail(ICanvasWindowPainter* value) {
    log("setPainterFrail", kindOf(value, false));
    painter = PFrail<ICanvasWindowPainter>(value, false);
}

void CRecordingCanvasPeer::paint(IDraw& draw) {
    // Logged before the check, so a paint without a painter still leaves an entry, "paint" with
    // "none".
    log("paint", kindOf(painter.get(), painter.isStrong()));
    if (painter) {
        painter->paint(*canvas, draw);
    }
}

void registerRecordingCanvas(CRecordingWindowSystem& system) {
    const P<CCanvasFactory> factory = newObject<CCanvasFactory>(&system);
    system.addCoreWindowFactory(String(corefactory::kCanvasWindow), factory.get());
}

}  // namespace vanto::gui::test
