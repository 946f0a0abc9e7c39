# Installs the build tree with the prefix /usr below DESTDIR, afresh.
file(REMOVE_RECURSE ${DESTDIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
