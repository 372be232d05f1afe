#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

#include "graphics/Matrix4x4.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

class wxDC;

namespace vanto {
class CObject;
}

namespace graphics {

class IEffectDC;

// What one painting pass hands every element: the DC to draw on, the matrix from document
// units to device pixels, the device area being painted, the visible area, the union of what
// was painted, and the settings that element kinds read (flag, quality, mode, zoom, extra)
// with the repaint delay that animated kinds lower. A plain value that lives on the stack of
// the painting code; nested passes are copies made with cloneForDC. Neither the DC nor the
// owner nor the extra pointer is owned. GUI thread.
class CPaintContext {
public:
    // The matrix and the areas start all zero: the creator sets them before painting.
    CPaintContext(wxDC& dc, const vanto::CObject* owner);

    // Every field of this context but the DC and the owner, which are the given ones.
    CPaintContext cloneForDC(wxDC& dc, const vanto::CObject* owner) const;

    wxDC& getDC() const { return *m_dc; }
    // The effect DC behind the DC, or nullptr when it is a plain wx DC.
    IEffectDC* getEffectDC() const;
    const vanto::CObject* getOwner() const { return m_owner; }

    // Row vectors: a document point (x, y, 1, 1) times the matrix is the device point.
    const CMatrix4x4& getMatrix() const { return m_matrix; }
    void setMatrix(const CMatrix4x4& matrix) { m_matrix = matrix; }

    const CRealRect& getDeviceArea() const { return m_deviceArea; }
    void setDeviceArea(const CRealRect& area) { m_deviceArea = area; }
    const CRealRect& getVisibleArea() const { return m_visibleArea; }
    void setVisibleArea(const CRealRect& area) { m_visibleArea = area; }
    const CRealRect& getPaintedArea() const { return m_paintedArea; }
    void setPaintedArea(const CRealRect& area) { m_paintedArea = area; }

    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    // 0 for final output; 1 and 2 on screen, where kinds also draw their editing aids.
    std::int32_t getQuality() const { return m_quality; }
    void setQuality(std::int32_t quality) { m_quality = quality; }
    std::int32_t getMode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    double getZoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    // Milliseconds after which the painted content wants to be painted again; 0 for never.
    std::int32_t getRepaintDelay() const { return m_repaintDelay; }
    void setRepaintDelay(std::int32_t delay) { m_repaintDelay = delay; }
    void* getExtra() const { return m_extra; }
    void setExtra(void* extra) { m_extra = extra; }

    // A document point in device pixels.
    CRealPoint toDevice(const CRealPoint& point) const;
    // The axis-parallel device rectangle around a document rectangle.
    CRealRect toDevice(const CRealRect& rect) const;
    // The device pixels that a document rectangle covers, rounded outwards.
    wxRect toPixels(const CRealRect& rect) const;
    // The axis-parallel document rectangle around a device rectangle (the plane part of the
    // matrix inverted in doubles); empty when the matrix cannot be inverted.
    CRealRect toDocument(const CRealRect& rect) const;

private:
    wxDC* m_dc;
    CMatrix4x4 m_matrix;
    CRealRect m_deviceArea;
    CRealRect m_visibleArea;
    CRealRect m_paintedArea;
    bool m_flag = false;
    std::int32_t m_quality = 0;
    const vanto::CObject* m_owner;
    std::int32_t m_mode = 0;
    double m_zoom = 1.0;
    std::int32_t m_repaintDelay = 0;
    void* m_extra = nullptr;
};

}  // namespace graphics
