# The suite reads every kind of outside input: the program's asset catalogue (the manifest) and
# everything under it; it makes its Ogg Vorbis inputs with the media tests' encoder.
set(TEST_DEPS app_lib vorbis ogg)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/media/AudioFixtures.cpp)
