# ks_embed_files(<target> FUNCTION <name> BLOCKS <block-name> <file> [<block-name> <file> ...]
#                [DEPENDS <targets-or-files...>])
#
# Links the files into <target> as embedded resources: a generated source holds their bytes and
# defines `void <name>()`, which registers each file under its block name in
# platform::EmbeddedResources. The program calls that function once at start-up (declare it
# where it is called); nothing runs during static initialisation.
function(ks_embed_files target)
  cmake_parse_arguments(E "" "FUNCTION" "BLOCKS;DEPENDS" ${ARGN})
  list(LENGTH E_BLOCKS count)
  math(EXPR odd "${count} % 2")
  if(NOT E_FUNCTION OR count EQUAL 0 OR odd)
    message(FATAL_ERROR "ks_embed_files: FUNCTION and name/file pairs after BLOCKS are required")
  endif()
  set(files "")
  set(index 1)
  while(index LESS count)
    list(GET E_BLOCKS ${index} file)
    list(APPEND files ${file})
    math(EXPR index "${index} + 2")
  endwhile()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${E_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ks_embedgen ${source} ${E_FUNCTION} ${E_BLOCKS}
    DEPENDS ks_embedgen ${files} ${E_DEPENDS}
    COMMENT "Embedding data blocks into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_link_libraries(${target} PUBLIC platform_system)
endfunction()
