# The suite reads every kind of outside input: the program's asset catalogue (the manifest) and
# everything under it; it makes its Ogg Vorbis inputs with the media tests' encoder, and its
# colour profiles with the picture tests' maker.
set(TEST_DEPS app_lib vorbis ogg)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/media/AudioFixtures.cpp
                              ${CMAKE_SOURCE_DIR}/tests/platform/display/list/ColourProfiles.cpp)
# The inputs are made by the test's own loops, up to tens of megabytes a row: unoptimised, making
# them took several times as long as reading them.
set(TEST_OPTIMIZED ON)
