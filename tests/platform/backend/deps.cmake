# Xlib's macros (None, Status, Bool) would reach the test files a unity build batches after this
# one.
set_source_files_properties(${dir}/SdlBackendTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
