# Run by CTest when it starts (a TEST_INCLUDE_FILES script; see voruda_tests in Layers.cmake).
# Registers one test per GoogleTest suite of one executable: "<suite>.*" runs in one process.
# Starting a sanitized test executable costs far more than most test cases, so a process per
# case would spend most of the run starting processes. The list is read again only when the
# executable or this script is newer than the file it was written to.
#
# Expects: exe (the test executable), list_file (where the registrations are kept), work_dir.
if(NOT EXISTS "${exe}")
  add_test("${exe}_NOT_BUILT" "${exe}")
  return()
endif()
if(NOT EXISTS "${list_file}" OR "${exe}" IS_NEWER_THAN "${list_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${list_file}")
  execute_process(COMMAND "${exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${work_dir}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                  TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not list the tests of ${exe} (${result}):\n${listing}\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
    elseif(suite AND line MATCHES "^  [^ ]")
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
    endif()
  endforeach()
  set(text "")
  foreach(suite IN LISTS suites)
    # Larger suites are started first, so that no long one is left running alone at the end.
    set(properties "WORKING_DIRECTORY [==[${work_dir}]==] TIMEOUT 1200 COST ${cases_${suite}}")
    # Suites named for a window show real windows on the run's one X server, where one window
    # (a full-screen one above all) takes the pointer and the focus from another: one at a time.
    # The GL suites draw offscreen, but in the context of a window they show as well.
    # Their processes end with the X and GL libraries' threads still running, and the leak
    # checker's tracer, stopping those threads at exit, now and then crashes (signal 11) after
    # every case has passed: these suites run without the leak check at exit; every headless
    # suite keeps it.
    if(suite MATCHES "Window" OR suite MATCHES "^Gl")
      string(APPEND properties " RESOURCE_LOCK x_server_windows")
      string(APPEND properties " ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append::detect_leaks=0]==]")
    endif()
    string(APPEND text
      "add_test([==[${suite}]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES ${properties})\n")
  endforeach()
  file(WRITE "${list_file}" "${text}")
endif()
include("${list_file}")
