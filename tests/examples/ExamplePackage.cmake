# A game outside the engine's tree, built against the engine installed from this build:
#   cmake -DBUILD=<this build> -DSOURCE=<the source tree> -DWORK=<a folder of its own>
#         [-DLAUNCHER=<compiler launcher>] -P ExamplePackage.cmake
# installs the build's engine under WORK/prefix, copies examples/ and the headless run test
# (its fixture needs nothing of the tree's test support) into WORK/src beside
# tests/examples/package/CMakeLists.txt, configures and builds them in
# WORK/build with find_package(voruda), and runs the test. The build folder is kept between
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

file(COPY ${SOURCE}/examples DESTINATION ${WORK}/src)
file(COPY ${SOURCE}/tests/examples/package/CMakeLists.txt DESTINATION ${WORK}/src)
file(COPY ${SOURCE}/tests/examples/ExampleFixture.h ${SOURCE}/tests/examples/ExampleRunTest.cpp
     DESTINATION ${WORK}/src/tests/examples)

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
