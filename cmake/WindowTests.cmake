# korvel_window_tests(<target> [TIMEOUT <seconds>] [LABELS <label>]): the
# tests of a program that shows windows, offscreen. A test whose name says
# "Japanese" shows Japanese views: it runs once for each set of Japanese fonts
# (test name suffix /desktop, /ipa, /vlgothic, /notocjk), in a process whose
# fonts are chosen as a Japanese desktop chooses them
# (tests/support/JapaneseDesktop.h); a set whose fonts are not installed is
# skipped. Every other test runs once, on the machine's fonts as they are.
include(GoogleTest)

set(KORVEL_JAPANESE_FONT_SETS desktop ipa vlgothic notocjk)

function(korvel_window_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;LABELS" "")
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_LABELS)
    list(APPEND properties LABELS ${arg_LABELS})
  endif()
  gtest_discover_tests(${target} TEST_FILTER "-*Japanese*"
    PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  foreach(fonts ${KORVEL_JAPANESE_FONT_SETS})
    gtest_discover_tests(${target} TEST_FILTER "*Japanese*" TEST_SUFFIX "/${fonts}"
      EXTRA_ARGS --japanese-fonts=${fonts}
      PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
