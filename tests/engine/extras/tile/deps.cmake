# The auto-tile sheets are built-in images in the engine's embedded blocks.
set(TEST_DEPS ks_builtin_blocks)
