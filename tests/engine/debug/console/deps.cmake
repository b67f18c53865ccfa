# The windows' icons (close button, resize handle) come from the engine's embedded blocks.
set(TEST_DEPS ks_builtin_blocks)
