#pragma once

// The engine's core, which all game code uses. The devices (physics, UI, sound and so on) have headers of their own.

#include "engine/content/library.h"
#include "engine/core/geometry.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/graph/machine.h"
#include "engine/json/json_value.h"
#include "engine/scene/application.h"
#include "engine/scene/cloning.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scene.h"
#include "engine/scene/scriptlet.h"
