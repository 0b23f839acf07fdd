# Every subsystem of the monitor is a folder with two libraries: <folder>,
# its logic (the folder without ui/, Qt Core only), and <folder>_ui, its
# widgets (ui/). Sources include files by their path from the project's top
# ("core/DataModel.h"), the one include root. A library links the libraries
# below it that it uses, and its files may include only files of those
# libraries and headers of the Qt modules they link: tests/layers reads
# every include of the tree and refuses any other.

# korvel_logic_library(<library>...): the logic of the current folder,
# linked to the given libraries.
function(korvel_logic_library)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "^ui/")
  add_library(${folder} STATIC ${sources})
  target_link_libraries(${folder} PUBLIC ${ARGN})
endfunction()

# korvel_ui_library(<library>...): the widgets of the current folder, linked
# to its logic and to the given libraries.
function(korvel_ui_library)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ui/*.cpp)
  add_library(${folder}_ui STATIC ${sources})
  set_target_properties(${folder}_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(${folder}_ui PUBLIC ${folder} ${ARGN})
endfunction()
