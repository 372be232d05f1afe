// The test display's one 96-DPI monitor for the scaled lengths of the controls.
#include "common/skin/tests/TestDisplay.h"
