#pragma once

namespace graphics {

// The scale margins of a nine-patch picture and the insets of painted controls: four fixed
// margins and four proportions of the remaining width or height added to them. Constructors
// take left, top, right, bottom. A plain value.
struct CRealMargins {
    double top = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double topPart = 0.0;
    double leftPart = 0.0;
    double rightPart = 0.0;
    double bottomPart = 0.0;

    CRealMargins() = default;
    CRealMargins(double l, double t, double r, double b) : top(t), left(l), right(r), bottom(b) {}
    CRealMargins(double l, double t, double r, double b, double lp, double tp, double rp, double bp)
        : top(t),
          left(l),
          right(r),
          bottom(b),
          topPart(tp),
          leftPart(lp),
          rightPart(rp),
          bottomPart(bp) {}

    static CRealMargins fromIntegers(int l, int t, int r, int b) {
        return {double(l), double(t), double(r), double(b)};
    }
    void clear() { *this = CRealMargins(); }
    // The fixed margins for a concrete size, proportional parts resolved (and 0 in the result).
    CRealMargins resolve(double width, double height) const {
        const double remainingWidth = width - left - right;
        const double remainingHeight = height - top - bottom;
        return {left + leftPart * remainingWidth, top + topPart * remainingHeight,
                right + rightPart * remainingWidth, bottom + bottomPart * remainingHeight};
    }
    // The fixed margins all within 0.001 of 0; the proportions are not looked at.
    bool isZero() const;
};

}  // namespace graphics
