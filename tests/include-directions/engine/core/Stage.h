#pragma once
#include "platform/display/Bitmap.h"
#include "Sprite.h"
