# Fails when the program itself needs a library that it opens only on first
# use; each costs start-up time before main().
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "cannot read the dynamic section of ${PROGRAM}")
endif()
foreach(library libsqlcipher libcrypto libxlsxwriter libminizip libcsv)
  if(dynamic MATCHES "\\[${library}\\.so")
    message(FATAL_ERROR "${PROGRAM} needs ${library} at start")
  endif()
endforeach()
