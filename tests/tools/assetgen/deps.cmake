# The suite checks the files that the build generated (game_assets) and runs assetgen once more
# to compare bytes; it also links the embedded block table.
set(TEST_DEPS ks_builtin_blocks platform_runtime PNG::PNG PkgConfig::VORBISFILE)
add_dependencies(${exe} game_assets)
target_compile_definitions(${exe} PRIVATE
  KS_ASSETGEN_PATH="$<TARGET_FILE:assetgen>"
  KS_RUNTIME_PATH="${KS_RUNTIME_DIR}"
  KS_EMBEDDED_PATH="${CMAKE_BINARY_DIR}/embedded")
