#pragma once
#include "../core/Stage.h"
