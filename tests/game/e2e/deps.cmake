# The whole program runs in the test: the application library and the generated assets.
set(TEST_DEPS app_lib)
add_dependencies(${exe} game_assets)
