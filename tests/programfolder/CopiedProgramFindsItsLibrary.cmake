# Copies the program and the serial library into a folder of their own, as a
# user copies the program folder elsewhere, and checks that the copy looks
# for the library beside itself: its run path is relative to the executable,
# and the loader resolves the library to the copy, not to the build folder.
# Only the copy folder is written; the build's program folder is read.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

get_filename_component(program_name ${PROGRAM} NAME)
get_filename_component(library_name ${LIBRARY} NAME)
get_filename_component(build_bin ${PROGRAM} DIRECTORY)

file(REMOVE_RECURSE ${COPY_DIR})
file(MAKE_DIRECTORY ${COPY_DIR})
file(COPY ${PROGRAM} ${LIBRARY} DESTINATION ${COPY_DIR})
set(copy ${COPY_DIR}/${program_name})

run(readelf -d ${copy})
string(REGEX MATCH "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]" found "${output}")
set(runpath "${CMAKE_MATCH_2}")
if(NOT runpath STREQUAL "$ORIGIN")
  message(FATAL_ERROR "the run path of ${program_name} is \"${runpath}\", not \"$ORIGIN\"")
endif()

run(ldd ${copy})
string(REGEX MATCH "${library_name} => ([^ \n]*)" found "${output}")
if(NOT CMAKE_MATCH_1 STREQUAL "${COPY_DIR}/${library_name}")
  message(FATAL_ERROR "the copy loads ${library_name} from \"${CMAKE_MATCH_1}\", "
    "not from its own folder ${COPY_DIR} (the build's is ${build_bin}):\n${output}")
endif()
