#pragma once

namespace kestrel {

// How a tilemap rewrites solid cells at load: not at all, by the four edge neighbours (AUTO), or
// by the edge neighbours plus the open inner corners of fully enclosed cells (ALT).
enum class KsTilemapAutoTiling { OFF, AUTO, ALT };

void registerKsTilemapAutoTiling();

}  // namespace kestrel
