# Warnings: every target compiles with KS_WARNING_FLAGS; with KS_WERROR (scripts/build test, which
# CI runs) any warning fails the build. The build tools set their own directory options and
# reuse the list.
set(KS_WARNING_FLAGS -Wall -Wextra)
if(KS_WERROR)
  list(APPEND KS_WARNING_FLAGS -Werror)
endif()
add_compile_options(${KS_WARNING_FLAGS})

# ks_gcc12_string_restrict(<sources...>)
# GCC 12 at -O2 and above reports -Wrestrict inside the standard library when a short literal is
# assigned to, inserted into or concatenated with a std::string (`"#" + text`, `s = U"\n"`):
# it assumes impossible sizes for the copy in basic_string::_M_replace. It is a known false
# positive of that release (GCC bug 105329), so the warning is turned off for the files that
# trigger it, with that compiler only; call this in the folder whose target builds them.
function(ks_gcc12_string_restrict)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()
