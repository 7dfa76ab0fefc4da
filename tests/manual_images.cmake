# The user guide's pictures all come from the screenshot tool (`make screenshots`): the tool runs
# into a folder of its own, and the guide's picture folder must hold exactly the pictures it
# wrote. A file the tool does not make was made by hand or left by an older tool; a picture the
# tool makes that the folder lacks was never committed.
# cmake -DTOOL=crackdepth-screenshots -DDEMO=DEMO.DPA -DIMAGES=docs/manual/images
#       -DWORK_DIR=scratch-folder -P manual_images.cmake
foreach(variable TOOL DEMO IMAGES WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "manual_images.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Each dialog is shot inside its modal loop: a dialog that never shows would leave the tool
# waiting, so it gets a time limit of its own.
execute_process(COMMAND ${TOOL} ${DEMO} ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
                TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "crackdepth-screenshots ${DEMO} ${WORK_DIR} failed (${status}):\n${output}")
endif()

file(GLOB made LIST_DIRECTORIES false RELATIVE ${WORK_DIR} ${WORK_DIR}/*.png)
# Every file of the folder and of any folder in it, whatever its kind.
file(GLOB_RECURSE kept LIST_DIRECTORIES false RELATIVE ${IMAGES} ${IMAGES}/*)
if(NOT made)
  message(FATAL_ERROR "crackdepth-screenshots wrote no picture into ${WORK_DIR}:\n${output}")
endif()

set(foreign ${kept})
list(REMOVE_ITEM foreign ${made})
set(missing ${made})
if(kept)
  list(REMOVE_ITEM missing ${kept})
endif()
set(report "")
if(foreign)
  list(JOIN foreign "\n  " names)
  string(APPEND report "${IMAGES} holds files the screenshot tool does not make "
                       "(made by hand, or left by an older tool):\n  ${names}\n")
endif()
if(missing)
  list(JOIN missing "\n  " names)
  string(APPEND report "${IMAGES} lacks pictures the screenshot tool makes:\n  ${names}\n")
endif()
if(report)
  message(FATAL_ERROR "${report}`make screenshots` makes the folder again from the tool.")
endif()
list(LENGTH made count)
message(STATUS "${IMAGES}: the ${count} pictures the screenshot tool makes, and nothing else")
