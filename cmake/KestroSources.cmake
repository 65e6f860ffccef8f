# kestro_sources(VAR dir...) collects the C++ sources of the given folders (not recursive),
# so adding a file to a folder needs no edit of a CMake file.
function(kestro_sources var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.hpp)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# kestro_library(NAME DIRS dir... LINK lib...) builds a static library from the sources of
# the given folders. A library whose folders are still empty is an interface library, so
# the layering holds from the start and the first source turns it into a real one.
function(kestro_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK;INCLUDE" ${ARGN})
  kestro_sources(src ${ARG_DIRS})
  list(FILTER src INCLUDE REGEX "\\.cpp$")
  if(src)
    kestro_sources(all ${ARG_DIRS})
    add_library(${name} STATIC ${all})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    if(ARG_INCLUDE)
      target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    if(ARG_INCLUDE)
      target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
    endif()
  endif()
endfunction()
