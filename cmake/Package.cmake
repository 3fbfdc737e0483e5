# The engine as a CMake package: `cmake --install <build> --prefix <folder>` puts its libraries
# (the runtime, the platform, the engine, the toolkit and the embedded assets), their headers, a
# package configuration and the example game with its tests under the prefix, and a game of its
# own finds them with
#   find_package(voruda REQUIRED)
#   target_link_libraries(<its target> PRIVATE voruda::toolkit)
# The targets are voruda::runtime, voruda::platform, voruda::engine, voruda::toolkit and
# voruda::assets (the embedded fonts, sounds, skins and layouts; assets/EmbeddedResources.h).
# The same names are aliases in this tree, so examples/ builds either way.
#
# Only the headers a game may include are installed, with those they include: cmake/Headers.cmake
# lists every header of runtime/, platform/, voruda/ and assets/ as public (installed: a game
# may rely on it), included (installed only because a public header includes it) or internal
# (kept in this tree). A new header goes in one of the lists; PackageHeadersTest fails until it
# does, and when an installed header includes one that is not installed. The headers are the
# install's component "headers", the example and its tests its component "example", so either
# can be installed alone (cmake --install <build> --component headers).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(voruda_package_targets runtime platform voruda voruda_addons embedded_assets)
set_target_properties(voruda PROPERTIES EXPORT_NAME engine)
set_target_properties(voruda_addons PROPERTIES EXPORT_NAME toolkit)
set_target_properties(embedded_assets PROPERTIES EXPORT_NAME assets)
foreach(target IN LISTS voruda_package_targets)
  get_target_property(export_name ${target} EXPORT_NAME)
  if(NOT export_name)
    set(export_name ${target})
  endif()
  add_library(voruda::${export_name} ALIAS ${target})
endforeach()

# What a game's own code needs to compile and link as the engine does: C++20, exact IEEE double
# arithmetic in the engine's inline code, and a sanitized engine's run-time libraries.
target_compile_features(runtime INTERFACE cxx_std_20)
target_compile_options(runtime INTERFACE $<INSTALL_INTERFACE:-ffp-contract=off;-fno-fast-math>)
if(VORUDA_SANITIZE)
  target_link_options(runtime INTERFACE "$<INSTALL_INTERFACE:${sanitizers}>")
endif()

install(TARGETS ${voruda_package_targets} EXPORT voruda-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
include(${CMAKE_SOURCE_DIR}/cmake/Headers.cmake)
foreach(header IN LISTS voruda_public_headers voruda_included_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder}
          COMPONENT headers)
endforeach()
# The debugger's font is compiled into the assets library; its licence goes with it.
install(FILES ${CMAKE_BINARY_DIR}/assets/voruda/fonts/debugsans.LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/voruda/fonts)

# The example game with its tests, as a project of its own under share/voruda/example: its
# headless test fixture (tests/examples/ExampleFixture.h), which a game's tests start from, its
# run and window tests and the window test's support files, and a CMakeLists.txt that builds
# the example and its run test against the installed engine alone.
set(voruda_example_dir ${CMAKE_INSTALL_DATADIR}/voruda/example)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples DESTINATION ${voruda_example_dir} COMPONENT example)
install(FILES ${CMAKE_SOURCE_DIR}/tests/examples/package/CMakeLists.txt DESTINATION ${voruda_example_dir}
        COMPONENT example)
install(FILES ${CMAKE_SOURCE_DIR}/tests/examples/ExampleFixture.h ${CMAKE_SOURCE_DIR}/tests/examples/ExampleRunTest.cpp
              ${CMAKE_SOURCE_DIR}/tests/examples/ExampleWindowTest.cpp ${CMAKE_SOURCE_DIR}/tests/examples/settings.png
              ${CMAKE_SOURCE_DIR}/tests/examples/maze.png
        DESTINATION ${voruda_example_dir}/tests/examples COMPONENT example)
install(FILES ${CMAKE_SOURCE_DIR}/tests/support/EngineWindowFixture.h ${CMAKE_SOURCE_DIR}/tests/support/BitmapFixture.h
              ${CMAKE_SOURCE_DIR}/tests/support/FakeClock.h ${CMAKE_SOURCE_DIR}/tests/support/ScopedEnv.h
              ${CMAKE_SOURCE_DIR}/tests/support/TestDir.h ${CMAKE_SOURCE_DIR}/tests/support/TestDir.cpp
              ${CMAKE_SOURCE_DIR}/tests/support/ReferenceImage.h ${CMAKE_SOURCE_DIR}/tests/support/ReferenceImage.cpp
              ${CMAKE_SOURCE_DIR}/tests/support/BodyDeferral.h
        DESTINATION ${voruda_example_dir}/tests/support COMPONENT example)

set(voruda_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/voruda)
install(EXPORT voruda-targets NAMESPACE voruda:: DESTINATION ${voruda_cmake_dir})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/voruda-config.cmake.in
                              ${CMAKE_BINARY_DIR}/voruda-config.cmake
                              INSTALL_DESTINATION ${voruda_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/voruda-config-version.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/voruda-config.cmake
              ${CMAKE_BINARY_DIR}/voruda-config-version.cmake
        DESTINATION ${voruda_cmake_dir})
