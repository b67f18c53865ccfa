#pragma once
#include "engine/core/Stage.h"
#include "platform/runtime/Ref.h"
