# What a source file of each layer can include. For every layer's library, one header of
# every core folder is preprocessed with exactly the include directories the library's own
# sources compile with (written by tests/CMakeLists.txt). A header of a folder the layer may
# use must be found; any other must not be, so that an include against the direction fails
# to compile. The table is the one in CONTRIBUTING.md, with what each layer may use
# transitively spelled out. No file of these layers may include by a relative path either.
#
# Arguments: CXX (the compiler), INCLUDES (a folder with <library>.txt, its include
# directories as a list), SOURCE_DIR (src/), WORK_DIR (scratch).

cmake_minimum_required(VERSION 3.25)

set(folders common help data signal analysis document/model document/commands document/checks
            document/panel_state)

set(below_document common data signal analysis)
set(allowed_crackdepth_core_common common)
set(allowed_crackdepth_core_help help)
set(allowed_crackdepth_core_data common data)
set(allowed_crackdepth_core_signal common data signal)
set(allowed_crackdepth_core_analysis common data analysis)
set(allowed_crackdepth_core_document_model ${below_document} document/model)
set(allowed_crackdepth_core_document_commands ${below_document} document/model
                                              document/commands)
set(allowed_crackdepth_core_document_checks ${below_document} document/model document/checks)
set(allowed_crackdepth_core_document_panel_state common data signal analysis document/model
                                                 document/commands document/checks
                                                 document/panel_state)
set(allowed_crackdepth_draw ${below_document})

file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
set(probed 0)
foreach(library crackdepth_core_common crackdepth_core_help crackdepth_core_data crackdepth_core_signal
                crackdepth_core_analysis crackdepth_core_document_model
                crackdepth_core_document_commands crackdepth_core_document_checks
                crackdepth_core_document_panel_state crackdepth_draw)
  if(NOT EXISTS ${INCLUDES}/${library}.txt)
    if(library STREQUAL "crackdepth_draw")
      continue() # built without the drawing layer
    endif()
    message(FATAL_ERROR "no include directories written for ${library}")
  endif()
  file(READ ${INCLUDES}/${library}.txt directories)
  set(flags "")
  foreach(directory ${directories})
    list(APPEND flags -I${directory})
  endforeach()

  foreach(folder ${folders})
    file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/core/${folder}/*.h)
    list(SORT headers)
    list(GET headers 0 header)
    set(probe ${WORK_DIR}/${library}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    execute_process(COMMAND ${CXX} -std=c++20 -E ${flags} ${probe} -o ${WORK_DIR}/probe.i
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    math(EXPR probed "${probed} + 1")
    string(REGEX MATCH "${header}'?:? (No such file|file not found)" missing "${errors}")
    if(folder IN_LIST allowed_${library})
      if(NOT result EQUAL 0)
        string(APPEND failures "\n${library} cannot include ${header}:\n${errors}")
      endif()
    elseif(result EQUAL 0)
      string(APPEND failures "\n${library} can include ${header}, against the direction")
    elseif(NOT missing)
      string(APPEND failures "\n${library} fails on ${header} for another reason:\n${errors}")
    endif()
  endforeach()
endforeach()

# An include relative to the including file ("../model/...") would go round the include roots.
file(GLOB_RECURSE layer_files ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
     ${SOURCE_DIR}/draw/*.h ${SOURCE_DIR}/draw/*.cpp)
foreach(file ${layer_files})
  file(STRINGS ${file} escapes REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  if(escapes)
    string(APPEND failures "\n${file} includes by a relative path: ${escapes}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${probed} includes probed")
