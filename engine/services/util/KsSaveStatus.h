#pragma once

namespace kestrel {

// The outcome of a save slot's flush.
enum class KsSaveStatus { SUCCESS, PENDING, ERROR };

}  // namespace kestrel
