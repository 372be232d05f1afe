/*
 * Shows and reads lengths held in millimetres in the user's unit: centimetres, inches, or
 * millimetres when the system is unknown. The length functions each query the measurement system,
 * so the number, its label and the value read back match as long as that setting does not change
 * in between.
 */
#include "wxutil/MeasurementUnits.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "vanto/win32/LocaleMeasurement.h"
#include "wxutil/ValueFormatting.h"
#include "wxutil/WxText.h"
#include "wxutil/XmlAttributes.h"

namespace wxutil {

MeasurementSystem getMeasurementSystem() {
    switch (vanto::win32::userMeasurementSystem()) {
        case 1:
            return MeasurementMetric;
        case 2:
            return MeasurementUS;
        default:
            return MeasurementUnknown;
    }
}

// The long form makes a difference only for inches; centimetres and millimetres have a single
// name.
wxString getUnitName(bool longForm) {
    switch (getMeasurementSystem()) {
        case MeasurementMetric:
            return lookupWxText(u"graphics.Unit.cm", u"cm");
        case MeasurementUS:
            return longForm ? lookupWxText(u"graphics.Unit.Inches", u"inches")
                            : lookupWxText(u"graphics.Unit.InchesShort", u"\"");
        default:
            return lookupWxText(u"graphics.Unit.mm", u"mm");
    }
}

wxString formatFixed(double value, int width, int precision) {
    // With width 0 the precision is ignored and six decimals are printed.
    if (width == 0) {
        // "%f" already prints the C library's separator.
        return wxString::Format(wxS("%f"), value);
    }
    // The inner call builds the format, the doubled percent sign leaving a single one: width 1 and
    // precision 2 give "%1.2f", which prints 3.14159 as 3.14.
    return wxString::Format(wxString::Format(wxS("%%%d.%df"), width, precision), value);
}

// The precision is meant for millimetres; centimetres get one decimal fewer, though not below
// zero, and inches one more. With width 1 and precision 2, 254 mm reads 25.4, 10.000 or 254.00.
wxString formatLength(double millimetres, int width, int precision, bool withUnit) {
    wxString text;
    switch (getMeasurementSystem()) {
        case MeasurementMetric:
            text =
                formatFixed(millimetres / 10.0, width, precision > 0 ? precision - 1 : precision);
            break;
        case MeasurementUS:
            text = formatFixed(mmToInch(millimetres), width, precision + 1);
            break;
        default:
            text = formatFixed(millimetres, width, precision);
            break;
    }
    if (withUnit) {
        text << wxS(" ") << getUnitName(false);
    }
    return text;
}

double readControlValue(const wxTextCtrl& control, double lowerBound, double upperBound) {
    double value = 0.0;
    // Refused text gives 0.0 even when the bounds exclude zero, so callers cannot tell it from a
    // typed zero.
    return parseLocaleDouble(control.GetValue(), value, lowerBound, upperBound) ? value : 0.0;
}

double readControlLength(const wxTextCtrl& control, double lowerBound, double upperBound) {
    // The bounds are applied before the conversion and so count in the shown unit: in metric, 2.5
    // is checked and 25 mm returned.
    const double value = readControlValue(control, lowerBound, upperBound);
    switch (getMeasurementSystem()) {
        case MeasurementMetric:
            return value * 10.0;
        case MeasurementUS:
            return inchToMm(value);
        default:
            return value;
    }
}

// Rounds to the shown decimals, so reading back can differ slightly: 12.34 mm appears as 1.23 cm
// and returns as 12.3 mm.
void showLength(double millimetres, wxTextCtrl& control, wxStaticText& unitLabel) {
    switch (getMeasurementSystem()) {
        case MeasurementMetric:
            control.SetValue(formatFixed(millimetres / 10.0, 1, 2));
            break;
        case MeasurementUS:
            control.SetValue(formatFixed(mmToInch(millimetres), 1, 3));
            break;
        default:
            control.SetValue(formatFixed(millimetres, 1, 2));
            break;
    }
    unitLabel.SetLabel(getUnitName(true));
}

// Pixels are not converted, so the measurement system plays no part here.
void showPixels(double value, wxTextCtrl& control, wxStaticText& unitLabel) {
    control.SetValue(formatFixed(value, 1, 2));
    unitLabel.SetLabel(lookupWxText(u"graphics.ArrangeType.Pixels", u"Pixels"));
}

void showNumber(double value, wxTextCtrl& control, int width, int precision) {
    control.SetValue(formatFixed(value, width, precision));
}

}  // namespace wxutil
