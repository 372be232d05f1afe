#pragma once
// One box of the flow control's content: a text run, a picture, a line break, a list symbol,
// a marker. The layout asks each box for its size and alignment and stores where it goes.

#include <cstdint>

namespace vanto::gui {
class IDraw;
}

namespace tw::minihtml {

// Vertical alignment of an inline box in its line.
enum EVAlign : std::int32_t {
    kVAlignTop = 0,
    kVAlignMiddle = 1,
    kVAlignBottom = 2,
    kVAlignBaseline = 3
};
// Horizontal alignment of a line.
enum EHAlign : std::int32_t { kHAlignLeft = 0, kHAlignCenter = 1, kHAlignRight = 2 };
// Side a box floats to.
enum EFloat : std::int32_t { kFloatNone = 0, kFloatLeft = 1, kFloatRight = 2 };

// The layout sets the position (document coordinates, margins included) and the hidden flag
// (boxes skipped at the start of a line are not drawn). Owned by the control's element list.
class CFlowElement {
public:
    virtual ~CFlowElement() = default;

    virtual std::int32_t GetVAlign() const { return kVAlignBaseline; }
    virtual std::int32_t GetAscent() const { return 0; }
    virtual std::int32_t GetDescent() const { return 0; }
    virtual std::int32_t GetHAlign() const { return kHAlignLeft; }
    virtual std::int32_t GetFloat() const { return kFloatNone; }
    // The float that stays in force until an element with the same end id is placed; -1 for a
    // float that ends as soon as the text has passed its bottom.
    virtual std::int32_t GetFloatId() const { return -1; }
    virtual std::int32_t GetEndFloatId() const { return -1; }
    virtual bool IsLineBreak() const { return false; }
    virtual bool IsSkippedAtLineStart() const { return false; }
    virtual std::int32_t GetWidth() const { return 0; }
    virtual std::int32_t GetHeight() const { return 0; }
    // The pointer is over the box (document coordinates); true when it shows a link there.
    virtual bool OnSetCursor(std::int32_t x, std::int32_t y) {
        (void)x;
        (void)y;
        return false;
    }
    // A mouse button (0 left, 1 right, 2 middle) was released over the box.
    virtual void OnClick(std::int32_t button, std::int32_t x, std::int32_t y) {
        (void)button;
        (void)x;
        (void)y;
    }
    // Draws the box at its position on a surface whose origin is the document's.
    virtual void Draw(vanto::gui::IDraw& draw) const { (void)draw; }

    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    void SetPosition(std::int32_t x, std::int32_t y) {
        m_x = x;
        m_y = y;
    }
    void MoveRight(std::int32_t dx) { m_x += dx; }

private:
    bool m_hidden = false;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};

}  // namespace tw::minihtml
