# Run by cpack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS):
# cpack has stripped the symbols; this removes the .comment and .note sections
# too, as Debian's dh_strip does, which nothing at run time reads.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_PLIMO_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not strip ${program}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no program to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
