// A printing unit reaching for a window: must not compile.
#include "DU_druck.h"
#include "inputCur.h"
