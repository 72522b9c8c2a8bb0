# Which model family may include which: a family includes another family's header only for a class
# it holds (as a base, a sub-model or an element); what several families use lives in
# models/common, which includes no family's header. All models/*/include folders are on one
# include path, so a header name may exist only once.
#
#   cmake -DKT_MODELS_DIR=<models> [-DKT_ALLOWED=<family:header;...>] -P family_includes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED KT_MODELS_DIR)
  message(FATAL_ERROR "KT_MODELS_DIR is not set")
endif()
get_filename_component(KT_MODELS_DIR ${KT_MODELS_DIR} ABSOLUTE)
if(NOT DEFINED KT_ALLOWED)
  set(KT_ALLOWED
      # the reactor vessels and the gas-train cooler are inlet mixers
      reactor:inletmixerfwd.h machines:inletmixerfwd.h
      # the stage holds its reactions
      column:powerlaw.h column:userreaction.h)
endif()

file(GLOB families LIST_DIRECTORIES true RELATIVE ${KT_MODELS_DIR} ${KT_MODELS_DIR}/*)
set(faults "")
foreach(family ${families})
  if(NOT IS_DIRECTORY ${KT_MODELS_DIR}/${family})
    continue()
  endif()
  file(GLOB headers RELATIVE ${KT_MODELS_DIR}/${family}/include ${KT_MODELS_DIR}/${family}/include/*)
  foreach(header ${headers})
    if(DEFINED owner_${header})
      string(APPEND faults "  ${header} is in both ${owner_${header}} and ${family}\n")
    endif()
    set(owner_${header} ${family})
  endforeach()
endforeach()

foreach(family ${families})
  file(GLOB_RECURSE sources RELATIVE ${KT_MODELS_DIR} ${KT_MODELS_DIR}/${family}/*)
  foreach(source ${sources})
    file(STRINGS ${KT_MODELS_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
      get_filename_component(header "${included}" NAME)
      if(NOT DEFINED owner_${header})
        continue()
      endif()
      set(owner ${owner_${header}})
      if(owner STREQUAL family OR owner STREQUAL "common")
        continue()
      endif()
      if(NOT family STREQUAL "common" AND "${family}:${header}" IN_LIST KT_ALLOWED)
        continue()
      endif()
      string(APPEND faults "  ${source} includes ${owner}'s ${header}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Model families include what is not theirs:\n${faults}")
endif()
message(STATUS "Model families include only their own, common and held classes' headers")
