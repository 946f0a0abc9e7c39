# Builds the Debian package of the build tree into PACKAGE_FOLDER, afresh.
file(REMOVE_RECURSE ${PACKAGE_FOLDER})
execute_process(
  COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${PACKAGE_FOLDER}
  COMMAND_ERROR_IS_FATAL ANY)
