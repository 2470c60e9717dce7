# Compiles the help topics of help/ into "Velmoran.chm" with chmcmd (Debian's fp-utils).
# The file lands in ${VELMORAN_HELP_FILE} (a cache variable), which the program's target
# and the tests use; without chmcmd no help file is built.
find_program(VELMORAN_CHMCMD chmcmd)
set(help_source "${PROJECT_SOURCE_DIR}/help")
set(help_work "${PROJECT_BINARY_DIR}/help-work")
set(VELMORAN_HELP_FILE "${PROJECT_BINARY_DIR}/help/Velmoran.chm" CACHE INTERNAL "The compiled help file")
if(VELMORAN_CHMCMD AND EXISTS "${help_source}/Velmoran.hhp")
  file(GLOB help_inputs CONFIGURE_DEPENDS "${help_source}/*")
  add_custom_command(
    OUTPUT "${VELMORAN_HELP_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${help_work}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${help_source}" "${help_work}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${help_work}" "${VELMORAN_CHMCMD}" --no-html-scan Velmoran.hhp
    # chmcmd reports a broken project on its output and still ends with 0.
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/help"
    COMMAND "${CMAKE_COMMAND}" -E copy "${help_work}/Velmoran.chm" "${VELMORAN_HELP_FILE}"
    DEPENDS ${help_inputs}
    COMMENT "Compiling the help file Velmoran.chm"
    VERBATIM)
  add_custom_target(velmoran_help ALL DEPENDS "${VELMORAN_HELP_FILE}")
  set(VELMORAN_HAVE_HELP_FILE ON CACHE INTERNAL "Whether the help file is built")
else()
  message(WARNING "chmcmd (fp-utils) not found: the help file Velmoran.chm is not built")
  set(VELMORAN_HAVE_HELP_FILE OFF CACHE INTERNAL "Whether the help file is built")
endif()
