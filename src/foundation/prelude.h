#pragma once

#include "engine/zendra.h"

// The code above the engine names the engine's types without a prefix.

namespace Quarnel {
using namespace Zendra;
}

namespace Ostwick {
using namespace Zendra;
}

namespace Karvo {
using namespace Zendra;
}

namespace Packages {
using namespace Zendra;
}
