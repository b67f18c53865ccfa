# The catalogue reads the manifest that the build generates beside the programs; the start-up
# test runs the program itself.
# The display test looks for the program's window on a private X server.
find_package(X11 REQUIRED)
set(TEST_DEPS app_lib X11::X11)
add_dependencies(${exe} game_assets vornak)
target_compile_definitions(${exe} PRIVATE KS_VORNAK_PATH="$<TARGET_FILE:vornak>"
                                          KS_RUNTIME_PATH="${KS_RUNTIME_DIR}")
# Xlib's macros (None, Status, Bool) would reach the test files a unity build batches after this
# one.
set_source_files_properties(${dir}/DisplayTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
