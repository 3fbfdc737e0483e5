# A game outside the engine's tree, built against the engine installed from this build:
#   cmake -DBUILD=<this build> -DSOURCE=<the source tree> -DWORK=<a folder of its own>
#         [-DLAUNCHER=<compiler launcher>] -P ExamplePackage.cmake
# installs the build's engine under WORK/prefix, copies the example and its tests as the install
# put them (share/voruda/example: examples/, the headless fixture and run test, the window test
# with its support files, and tests/examples/package/CMakeLists.txt) into WORK/src, configures
# and builds the example and its run test in WORK/build with find_package(voruda), and runs the
# test. The build folder is kept between
# runs: the installed and copied files keep their times, so a run after a change of nothing
# compiles nothing.
foreach(var IN ITEMS BUILD SOURCE WORK CXX_COMPILER BUILD_TYPE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ExamplePackage.cmake: ${var} not given")
  endif()
endforeach()

function(example_package_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ExamplePackage: ${what} failed (${rc})")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK}/prefix ${WORK}/src)
example_package_run("the install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)

# The example and its tests as the package installs them: nothing of the source tree.
set(installed ${WORK}/prefix/share/voruda/example)
foreach(file IN ITEMS CMakeLists.txt examples/CMakeLists.txt tests/examples/ExampleFixture.h
                      tests/examples/ExampleRunTest.cpp tests/examples/ExampleWindowTest.cpp
                      tests/support/EngineWindowFixture.h tests/support/ReferenceImage.cpp)
  if(NOT EXISTS ${installed}/${file})
    message(FATAL_ERROR "ExamplePackage: the install put no ${file} under share/voruda/example")
  endif()
endforeach()
file(COPY ${installed}/ DESTINATION ${WORK}/src)

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
# One unit for the example's sources, as the engine's tree builds them.
example_package_run("the configure" ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G Ninja
                    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                    -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_UNITY_BUILD=ON ${launcher})
example_package_run("the build" ${CMAKE_COMMAND} --build ${WORK}/build -j 2)
example_package_run("the run test" ${WORK}/build/example_package_tests
                    --gtest_filter=ExampleRunTest.SettingsThenMazeThenBack)
