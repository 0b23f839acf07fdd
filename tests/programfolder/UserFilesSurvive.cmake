# Configures the project in WORK_DIR and builds its data step, edits what a
# user keeps in the program folder, configures and builds again, and checks
# that the user's files are as they were; a shipped file that went missing
# comes back. Only the data step is built: nothing is compiled.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The file at <path> has the bytes of the file at <reference>.
function(expect_same path reference)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing")
  endif()
  file(SHA256 ${path} actual)
  file(SHA256 ${reference} expected)
  if(NOT actual STREQUAL expected)
    file(READ ${path} text LIMIT 200)
    message(FATAL_ERROR "${path} is not as it should be (${reference}):\n${text}")
  endif()
endfunction()

set(bin ${WORK_DIR}/bin)
set(shipped ${SOURCE_DIR}/resources/data)
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
set(build_data ${CMAKE_COMMAND} --build ${WORK_DIR} --target program_data)

file(REMOVE_RECURSE ${WORK_DIR})
run(${configure})
run(${build_data})
expect_same(${bin}/ChName.dat ${shipped}/ChName.dat)

# What the user and the program keep there.
set(edited ${WORK_DIR}/edited.txt)
file(WRITE ${edited} "\"Pump\"\r\n\"Oven\"\r\n")
set(user_files ChName.dat History/His_2024_1_2_3_4.txt Logging/2024/01/a.csv Setdata/a.dat VKDCHART1.DAT)
foreach(name ${user_files})
  get_filename_component(folder ${bin}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${edited} ${bin}/${name})
endforeach()

run(${configure})
foreach(name ${user_files})
  expect_same(${bin}/${name} ${edited})
endforeach()
run(${build_data})
foreach(name ${user_files})
  expect_same(${bin}/${name} ${edited})
endforeach()

# A shipped file that is gone comes back on the next build.
file(REMOVE ${bin}/ChName.dat ${bin}/TypeFile.dat)
run(${build_data})
expect_same(${bin}/ChName.dat ${shipped}/ChName.dat)
expect_same(${bin}/TypeFile.dat ${shipped}/TypeFile.dat)

# The program's own build puts the data in place before the program runs.
if(GENERATOR MATCHES "Ninja")
  run(${MAKE_PROGRAM} -C ${WORK_DIR} -t commands TQV-VKD01M_R103)
  if(NOT output MATCHES "CopyIfMissing[.]cmake" OR NOT output MATCHES "bin/TypeFile[.]dat")
    message(FATAL_ERROR "building the program does not put its data files in place:\n${output}")
  endif()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
