# The headers the package installs, checked against cmake/Headers.cmake and against themselves:
#   cmake -DBUILD=<a configured build> -DSOURCE=<the source tree> -DWORK=<a folder of its own>
#         -P PackageHeadersTest.cmake
# - every header of runtime/, platform/, voruda/ and assets/ is in exactly one of the lists, and
#   every listed header is in the tree;
# - the build's install of its "headers" component puts exactly the public and included-only
#   headers under include/;
# - every #include "…" (or <…> of the package's folders) of an installed header, and of the
#   example and its tests as the component "example" installs them, names an installed file: a game that includes what is
#   installed compiles without the engine's tree;
# - every included-only header is included by an installed header.
# It needs nothing built: only the two components are installed, under WORK/prefix.
cmake_minimum_required(VERSION 3.25)
foreach(var IN ITEMS BUILD SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackageHeadersTest.cmake: ${var} not given")
  endif()
endforeach()

include(${SOURCE}/cmake/Headers.cmake)
set(faults "")
macro(package_headers_fault text)
  string(APPEND faults "\n  ${text}")
endmacro()

# One list for each header of the tree, and a tree's header for each listed one.
file(GLOB_RECURSE tree_headers RELATIVE ${SOURCE}
     ${SOURCE}/runtime/*.h ${SOURCE}/platform/*.h ${SOURCE}/voruda/*.h ${SOURCE}/assets/*.h)
foreach(header IN LISTS tree_headers)
  set(lists "")
  foreach(kind IN ITEMS public included internal)
    if(header IN_LIST voruda_${kind}_headers)
      list(APPEND lists ${kind})
    endif()
  endforeach()
  list(LENGTH lists count)
  if(count EQUAL 0)
    package_headers_fault("${header} is in none of the lists of cmake/Headers.cmake: public, included or internal?")
  elseif(count GREATER 1)
    package_headers_fault("${header} is in more than one list of cmake/Headers.cmake (${lists})")
  endif()
endforeach()
foreach(header IN LISTS voruda_public_headers voruda_included_headers voruda_internal_headers)
  if(NOT header IN_LIST tree_headers)
    package_headers_fault("cmake/Headers.cmake lists ${header}, which is not in the tree")
  endif()
endforeach()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${prefix})
foreach(component IN ITEMS headers example)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component ${component}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "PackageHeadersTest: the install of the component ${component} failed (${rc})")
  endif()
endforeach()

# Exactly the public and included-only headers are installed.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/*)
set(expected_headers ${voruda_public_headers} ${voruda_included_headers})
foreach(header IN LISTS installed_headers)
  if(NOT header IN_LIST expected_headers)
    package_headers_fault("the install puts ${header} under include/, which is not a public or included header")
  endif()
endforeach()
foreach(header IN LISTS expected_headers)
  if(NOT header IN_LIST installed_headers)
    package_headers_fault("the install puts no ${header} under include/")
  endif()
endforeach()

# Every include of an installed file (quoted, or bracketed and of the package's own folders)
# names an installed file: beside the file, under include/, or (for the example's files) in
# the example's project folder.
set(example ${prefix}/share/voruda/example)
file(GLOB_RECURSE example_files RELATIVE ${example} ${example}/*.h ${example}/*.cpp)
set(included_by_headers "")
set(include_line "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]*)\"|<((runtime|platform|voruda|assets)/[^>]*)>)")
foreach(entry IN LISTS installed_headers example_files)
  if(entry IN_LIST installed_headers)
    set(file ${prefix}/include/${entry})
    set(roots ${prefix}/include)
  else()
    set(file ${example}/${entry})
    set(roots ${prefix}/include ${example})
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "${include_line}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${include_line}" matched "${line}")
    set(name "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    if(entry IN_LIST installed_headers)
      list(APPEND included_by_headers ${name})
    endif()
    set(found FALSE)
    foreach(root IN LISTS folder roots)
      if(EXISTS ${root}/${name})
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(NOT found)
      file(RELATIVE_PATH shown ${prefix} ${file})
      package_headers_fault("${shown} includes \"${name}\", which is not installed")
    endif()
  endforeach()
endforeach()

foreach(header IN LISTS voruda_included_headers)
  if(NOT header IN_LIST included_by_headers)
    package_headers_fault("no installed header includes ${header}: it belongs in the internal list")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "PackageHeadersTest:${faults}")
endif()
list(LENGTH installed_headers count)
message(STATUS "PackageHeadersTest: ${count} headers installed, each include of them resolved")
