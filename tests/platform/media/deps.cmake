# The fixtures encode Ogg Vorbis themselves, which reaches into libvorbis and libogg directly.
set(TEST_DEPS vorbis ogg)
