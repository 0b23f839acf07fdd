# Every subsystem of the monitor is a folder with two libraries: <folder>,
# its logic (the folder without ui/, Qt Core only), and <folder>_ui, its
# widgets (ui/). Sources include files by their path from the project's top
# ("core/DataModel.h"), but no target sees that top: each one compiles
# against an include root of its own that holds links to its own files
# only, and sees another folder's files only by linking that folder's
# library. So an include of a folder above, or of a subsystem's widgets
# from its logic, does not compile.

# korvel_include_root(<target> <path>...): the paths, relative to the
# project's top, that <target> and whatever links it may include.
function(korvel_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Links of files that have moved or gone must not outlive them.
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# korvel_logic_library(<library>...): the logic of the current folder,
# linked to the given libraries.
function(korvel_logic_library)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "^ui/")
  file(GLOB entries RELATIVE ${PROJECT_SOURCE_DIR} LIST_DIRECTORIES true CONFIGURE_DEPENDS *)
  list(REMOVE_ITEM entries ${folder}/ui ${folder}/CMakeLists.txt)
  add_library(${folder} STATIC ${sources})
  korvel_include_root(${folder} ${entries})
  target_link_libraries(${folder} PUBLIC ${ARGN})
endfunction()

# korvel_ui_library(<library>...): the widgets of the current folder, linked
# to its logic and to the given libraries.
function(korvel_ui_library)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ui/*.cpp)
  add_library(${folder}_ui STATIC ${sources})
  set_target_properties(${folder}_ui PROPERTIES AUTOMOC ON)
  korvel_include_root(${folder}_ui ${folder}/ui)
  target_link_libraries(${folder}_ui PUBLIC ${folder} ${ARGN})
endfunction()
