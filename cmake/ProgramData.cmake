# korvel_program_data(<target> KEEP <name>...): a target that puts the data
# files of resources/data next to the executable, at build time. A file that
# the user or the program edits there (KEEP) is copied only when it is
# missing, so no build or configure resets it, and deleting it brings the
# shipped one back on the next build; the others follow their shipped copy.
function(korvel_program_data target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" KEEP)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/data/*)
  set(refreshed)
  set(kept_commands)
  foreach(from ${files})
    get_filename_component(name ${from} NAME)
    set(to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
    if(name IN_LIST arg_KEEP)
      list(APPEND kept_commands COMMAND ${CMAKE_COMMAND} -DFROM=${from} -DTO=${to}
        -P ${PROJECT_SOURCE_DIR}/cmake/CopyIfMissing.cmake)
    else()
      add_custom_command(OUTPUT ${to}
        COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
        DEPENDS ${from} VERBATIM)
      list(APPEND refreshed ${to})
    endif()
  endforeach()
  add_custom_target(${target} ALL ${kept_commands}
    DEPENDS ${refreshed}
    COMMENT "Putting the program data next to the executable" VERBATIM)
endfunction()
