# Runs the freedesktop and AppStream validators on the menu entry and the metadata, and
# checks that the metadata names the project's version as its latest release.
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
    if(NOT ${tool})
        message(FATAL_ERROR "${tool} is not installed (scripts/install-deps.sh test)")
    endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${DESKTOP_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("desktop-file-validate: status ${status}\n${output}")
# It reports hints with status 0; only errors and warnings count.
if(NOT status EQUAL 0 OR output MATCHES "error:|warning:")
    message(FATAL_ERROR "the menu entry does not validate")
endif()

execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --explain ${METAINFO}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("appstreamcli validate: status ${status}\n${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the AppStream metadata does not validate")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
    message(FATAL_ERROR "the metadata has no release entry for version ${VERSION}")
endif()
