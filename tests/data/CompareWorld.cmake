# Runs tools/world/make_world.py into OUT and compares every file it writes with the committed one.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/world/make_world.py ${OUT}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_world.py failed: ${result}")
endif()
file(GLOB_RECURSE made RELATIVE ${OUT} ${OUT}/*)
list(LENGTH made count)
if(count LESS 26)
  message(FATAL_ERROR "make_world.py wrote ${count} files, expected 25 maps and the enemy table")
endif()
foreach(name ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${SOURCE}/file/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "file/${name} differs from what tools/world/make_world.py writes")
  endif()
endforeach()
