#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"

namespace vanto {

// Writes a variant tree as JSON text. Without indentation the text is one line without
// blanks; with it every member and element stands on its own line, indented by one tab per
// level, with a blank after each colon.
//
// Map members come in key order. Strings escape the backslash, the double quote and every
// control character (\b \f \n \r \t, the others as \u00XX) as well as unpaired surrogates;
// other characters are written as they are. Doubles are written in the shortest form that
// reads back as the same double, always with "." and with ".0" when the form has neither a
// point nor an exponent, so that they read back as doubles; NaN and the infinities have no
// JSON form and are written as null, as are missing values and objects of no variant kind
// inside a container.
//
// A printer holds state while it prints: one print at a time.
class CJsonPrinter : public CObject {
public:
    explicit CJsonPrinter(bool indent);

    // The JSON text of the value; the null text for a null value or an object of no variant
    // kind.
    String print(const P<IVariant>& value);

private:
    bool m_indent;
};

// A printer with the flag, one print.
String jsonValueToString(const P<IVariant>& value, bool indent);

}  // namespace vanto
