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

# kestro_library(NAME DIRS dir... [AS name] LINK lib...) builds a static library from the sources of
# the given folders. A library whose folders are still empty is an interface library, so
# the layering holds from the start and the first source turns it into a real one.
#
# Each library offers its folders through an include root of its own in the build tree (one
# symbolic link per folder), and a library sees its own root and those of the libraries it links,
# down to the bottom: a lower floor cannot even name a header of a higher one, nor the program's core
# a window or a widget of the platform. A folder is included by its path, with its first part named
# AS when given (lx-mosansview/model as "mosansview/model"). These calls are the one statement of the
# floors: tests/layering/check_layers.py reads them.
function(kestro_library name)
  cmake_parse_arguments(ARG "" "AS" "DIRS;LINK" ${ARGN})
  kestro_include_root(root ${name} "${ARG_AS}" ${ARG_DIRS})
  kestro_sources(src ${ARG_DIRS})
  list(FILTER src INCLUDE REGEX "\\.cpp$")
  if(src)
    kestro_sources(all ${ARG_DIRS})
    add_library(${name} STATIC ${all})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    target_include_directories(${name} PUBLIC ${root})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    target_include_directories(${name} INTERFACE ${root})
  endif()
endfunction()

# The include root of the library NAME into VAR: a link for each of its folders, under the name the
# folder is included by. Links of an earlier configuration (a folder since given to another library)
# go first.
function(kestro_include_root var name alias)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  # (Only the root's own links: nothing is looked for behind a link, in the source tree.)
  file(GLOB former LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS former)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    elseif(IS_DIRECTORY ${entry})
      file(GLOB nested LIST_DIRECTORIES true ${entry}/*)
      foreach(link IN LISTS nested)
        if(IS_SYMLINK ${link})
          file(REMOVE ${link})
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(dir IN LISTS ARGN)
    set(header ${dir})
    if(alias)
      string(REGEX REPLACE "^[^/]+" "${alias}" header ${dir})
    endif()
    get_filename_component(parent ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${root}/${header} SYMBOLIC)
  endforeach()
  set(${var} ${root} PARENT_SCOPE)
endfunction()
