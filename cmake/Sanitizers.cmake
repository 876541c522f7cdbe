# The sanitized build (VELK_SANITIZE): every program exits with the code its report's kind asks for
# (cmake/SanitizerExitCodes.cpp), so under `ctest --preset asan` or `ci-asan` an address error or
# a leak exits with 86 and undefined behaviour with 87, under clang as under GCC.
if(NOT VELK_SANITIZE)
  return()
endif()

add_library(velk_sanitizer_exit_codes OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerExitCodes.cpp)

# Links the exit codes into every executable defined in `dir` and below. Called once at the end of
# the top-level CMakeLists.txt, after every folder has added its programs.
function(velk_link_sanitizer_exit_codes dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      # As target_link_libraries(PRIVATE) does, whichever signature the folder used.
      set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES velk_sanitizer_exit_codes)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    velk_link_sanitizer_exit_codes(${child})
  endforeach()
endfunction()
