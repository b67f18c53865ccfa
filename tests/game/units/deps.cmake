# The units load the game's pictures through the program's asset catalogue, which reads the
# manifest that the build generates beside the programs.
set(TEST_DEPS app_lib)
add_dependencies(${exe} game_assets)
