# The scenes load the game's pictures, sounds and font through the program's asset catalogue,
# which reads the manifest that game_assets writes beside the tests.
set(TEST_DEPS app_lib)
add_dependencies(${exe} game_assets)
