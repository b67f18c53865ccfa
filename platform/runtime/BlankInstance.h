#pragma once

namespace platform {

// The tag of a "blank" constructor: `explicit T(BlankInstance)` makes an instance whose fields
// are all empty, without the work of the ordinary constructor. The class registry uses it for
// createEmptyInstance (readers that fill in the fields themselves) when a class has one.
struct BlankInstance {};

}  // namespace platform
