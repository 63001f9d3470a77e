# Each layer's include directory offers itself and the layers below it, and
# nothing above: compiles one include per case with only that directory.
#   cmake -DCXX=<compiler> -DLAYERS=<build>/layers -DWORK=<scratch dir> -P layer_includes.cmake
set(cases
  # layer     header                  compiles
  "platform   platform/console.h      yes"
  "platform   iolib/settings.h        no"
  "platform   terminal/terminal.h     no"
  "terminal   platform/console.h      yes"
  "terminal   iolib/settings.h        no"
  "iolib      platform/console.h      yes"
  "iolib      iolib/settings.h        yes"
  "iolib      ioedc/panel.h           no"
  "iolib      ansifile/workspace.h    no"
  "ioedc      iolib/settings.h        yes"
  "ioedc      ansifile/workspace.h    no"
  "ioedc      app/edit.h              no"
  "ansifile   iolib/settings.h        yes"
  "ansifile   ioedc/panel.h           no"
  "ansifile   app/edit.h              no"
  "ansifile   saving/safewrite.h      no"
  "saving     ansifile/workspace.h    yes"
  "saving     iolib/getstring.h       yes"
  "saving     ioedc/panel.h           no"
  "saving     app/edit.h              no"
  "app        saving/safewrite.h      yes"
  "app        terminal/terminal.h     no"
  "app        ioedc/panel.h           yes"
  "app        ansifile/workspace.h    yes"
  "app        platform/console.h      yes"
)
file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(c ${cases})
  string(REGEX REPLACE " +" ";" c "${c}")
  list(GET c 0 layer)
  list(GET c 1 header)
  list(GET c 2 expected)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" stem)
  set(probe ${WORK}/${stem}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${LAYERS}/${layer} ${probe}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(got yes)
  else()
    set(got no)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${layer} including ${header}: compiles ${got}, expected ${expected}\n${err}")
    math(EXPR failures "${failures} + 1")
  elseif(got STREQUAL no AND (NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/../../${header}
                              OR NOT err MATCHES "${header}: No such file"))
    # Refused only when the header is there and the layer's directory does not offer it.
    message(SEND_ERROR "${layer} including ${header}: refused for another reason\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer include cases wrong")
endif()
