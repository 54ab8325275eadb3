# The layering check must fail on the planted tree next to this file, naming
# each planted offence and none of the allowed includes beside them.
#   cmake -DCHECK=<check_layers.cmake> -DQTCORE_INCLUDE_DIR=<dir> -P selftest.cmake
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${here}/planted
          -DQTCORE_INCLUDE_DIR=${QTCORE_INCLUDE_DIR} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted offences:\n${out}")
endif()
foreach(expected
    "rules/planted.cpp: rules/ may not include game/ports.h"
    "ai/planted.h: ai/ is plain C++ and may not include <QString>"
    "game/planted.cpp: game/ is plain C++ and may not include <QString>"
    "game/planted.cpp: climbs out of its folder: ../ui/Unit1.h"
    "cli/planted.cpp: cli/ may use Qt Core only, not <QWidget>"
    "cli/planted.cpp: cli/ may not include ui/Unit1.h"
    "widgets/planted.cpp: widgets/ may not include game/game.h"
    "play/planted.cpp: play/ may not include game/ports.h"
    "play/planted.cpp: play/ is plain C++ and may not include <QtCore/QString>"
    "review/planted.h: review/ may not include cli/review.h"
    "present/planted.h: present/ is plain C++ and may not include <QString>"
    "present/planted.h: present/ may not include ui/BoardView.h"
    "12 include(s) against the layering")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's report: ${expected}\n${out}")
  endif()
endforeach()
message(STATUS "the check names all twelve planted offences")
