#pragma once

#include "html/ScriptObject.h"
#include "html/win32/Variant.h"

// Values crossing between the page's dispatch objects and the program's script values.
namespace html::win32::DispatchUtils {

// The script value of a VARIANT: texts, 32-bit and fractional numbers, booleans (true only
// for VARIANT_TRUE), objects (a null object is the null value); VT_NULL and VT_UNKNOWN give
// an empty reference, every other type the undefined value.
vanto::P<js::Value> convertVariantToValue(const VARIANT& variant);
// Fills the caller's (empty) VARIANT: null, text, boolean, a number truncated to 32 bits, and
// any other value as the dispatch object of convertValueToIDispatch (whose error it passes).
void convertValueToVariant(const vanto::P<js::Value>& value, VARIANT& variant);
// A program object handed back comes back unchanged; a page object is wrapped (as a function
// when it is callable). EInvalidArgument "Missing IDispatch" when both pointers are null.
vanto::P<js::Object> convertIDispatchToObject(IDispatchEx* dispatchEx, IDispatch* dispatch);
// The page object under a wrapper, or a new wrapper of a program value. EInvalidArgument for
// an empty value and for element and event values.
TComPtr<IDispatch> convertValueToIDispatch(const vanto::P<js::Value>& value);

}  // namespace html::win32::DispatchUtils
