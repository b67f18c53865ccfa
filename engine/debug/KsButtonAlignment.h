#pragma once

namespace kestrel {

// Which group of the debugger's top bar a button joins.
enum class KsButtonAlignment { LEFT, MIDDLE, RIGHT };

}  // namespace kestrel
