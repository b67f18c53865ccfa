#pragma once
#include "platform/runtime/Ref.h"
