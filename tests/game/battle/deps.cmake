# The battle loads the game's pictures and sounds through the program's asset catalogue, which
# reads the manifest that game_assets writes beside the tests.
set(TEST_DEPS app_lib)
add_dependencies(${exe} game_assets)
