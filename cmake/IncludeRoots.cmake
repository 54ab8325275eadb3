# Each library sees only its own folder and what it links. The project's
# headers are included by folder ("rules/board.h", "game/ports.h"); instead of
# exporting the whole source tree, every library exports an include root of
# its own in the build tree that holds nothing but links to the folders it
# owns. A library that links ranvel_rules sees rules/, one that doesn't can't
# include from it, and a plain-C++ library that links no Qt sees no Qt header.
#
# ranvel_include_root(<target> <folder>...) makes
#   <build>/include/<target>/<folder> -> <source>/<folder>
# for each folder (a folder may lie deeper, as tests/support) and adds that
# root to the target's public include path.
function(ranvel_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "ranvel_include_root: no folder ${folder}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
