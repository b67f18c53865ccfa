#pragma once
// Wrong way: the bottom module reaching up into display.
#include "platform/display/Bitmap.h"
