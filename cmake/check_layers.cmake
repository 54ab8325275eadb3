# Checks that every #include in the libraries' folders follows the arrows of
# docs/architecture.md:
#
#   rules  <-  ai  <-  play  <-  game  <-  present  <-  ui, cli, web
#   rules  <-  analysis;  play, analysis  <-  review  <-  present;  analysis  <-  game
#   widgets  <-  ui
#   rules, ai, analysis, game  <-  train (the evaluation's training)
#
# A folder may include project headers only from the folders listed for it
# below; rules/, ai/, analysis/, play/, review/, game/, present/ and train/ include no Qt
# header at all; cli/ includes Qt Core headers only; widgets/ (what the windows share) includes
# no project header beyond its own. The build enforces the same through each
# library's include root; this check also catches a path that climbs out of
# its folder ("../game/ports.h") and reports every offence at once.
#
#   cmake -DSOURCE_DIR=<tree> -DQTCORE_INCLUDE_DIR=<dir> -P check_layers.cmake
#
# Exits non-zero with one line per offence.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> [-DQTCORE_INCLUDE_DIR=<dir>] -P check_layers.cmake")
endif()

set(allowed_rules rules)
set(allowed_ai rules ai)
set(allowed_analysis rules analysis)
set(allowed_play rules ai play)
set(allowed_review rules ai analysis play review)
set(allowed_game rules ai analysis play game)
set(allowed_present rules ai analysis play review game present)
set(allowed_widgets widgets)
set(allowed_ui rules ai play review game present widgets ui resources)
set(allowed_cli rules ai analysis play review game present cli)
set(allowed_train rules ai analysis game train)
set(allowed_web rules ai play game present web)
set(qt_rules none)
set(qt_ai none)
set(qt_analysis none)
set(qt_play none)
set(qt_review none)
set(qt_game none)
set(qt_present none)
set(qt_cli core)
set(qt_train none)
set(qt_widgets any)
set(qt_ui any)
set(qt_web none)

set(offences "")
foreach(folder rules ai analysis play review game present widgets ui cli train web)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "\\.\\./")
        list(APPEND offences "${file}: climbs out of its folder: ${path}")
      elseif(path MATCHES "^(rules|ai|analysis|play|review|game|present|widgets|ui|cli|web|resources)/")
        if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
          list(APPEND offences "${file}: ${folder}/ may not include ${path}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z0-9_]*|q[a-z0-9_]*\\.h)(/[^>]*)?>")
        set(header ${CMAKE_MATCH_1})
        set(sub ${CMAKE_MATCH_2})
        if(qt_${folder} STREQUAL "none")
          list(APPEND offences "${file}: ${folder}/ is plain C++ and may not include <${header}${sub}>")
        elseif(qt_${folder} STREQUAL "core")
          # <QtCore/...> and Qt Core's own class headers (<QString>) only.
          if(sub)
            set(core_ok FALSE)
            if(header STREQUAL "QtCore")
              set(core_ok TRUE)
            endif()
          elseif(QTCORE_INCLUDE_DIR)
            set(core_ok FALSE)
            if(EXISTS ${QTCORE_INCLUDE_DIR}/${header})
              set(core_ok TRUE)
            endif()
          else()
            set(core_ok TRUE)
          endif()
          if(NOT core_ok)
            list(APPEND offences "${file}: ${folder}/ may use Qt Core only, not <${header}${sub}>")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(LENGTH offences n)
  foreach(o IN LISTS offences)
    message("${o}")
  endforeach()
  message(FATAL_ERROR "${n} include(s) against the layering")
endif()
message(STATUS "every include follows the layering")
