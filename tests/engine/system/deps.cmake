# The built-in assets read the engine's own embedded blocks (fonts, virtual pad, logo).
set(TEST_DEPS ks_builtin_blocks)
