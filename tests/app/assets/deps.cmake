# The built-in sounds decode the program's embedded blocks; one test reads the manifest that the
# build generates beside the programs.
set(TEST_DEPS ks_builtin_blocks)
add_dependencies(${exe} game_assets)
target_compile_definitions(${exe} PRIVATE KS_RUNTIME_PATH="${KS_RUNTIME_DIR}")
