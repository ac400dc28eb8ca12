# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the freedesktop and AppStream validators on the menu entry and the metadata, and
# checks that the metadata, the Debian changelog and the manual page name the project's
# version.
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
# Pedantic hints pass (the component id keeps its capital, which the menu entry and the
# autostart entry's file names share); warnings and errors do not.
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "the AppStream metadata does not validate")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"[0-9]+-[0-9]+-[0-9]+\"")
    message(FATAL_ERROR "the metadata has no dated release entry for version ${VERSION}")
endif()
foreach(element "<content_rating type=\"oars-1.1\"" "<launchable type=\"desktop-id\">")
    string(FIND "${metainfo}" "${element}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metadata lacks ${element}")
    endif()
endforeach()

file(STRINGS ${CHANGELOG} latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^horatell \\(${VERSION}\\) ")
    message(FATAL_ERROR "the changelog's latest entry is not ${VERSION}: ${latest}")
endif()
file(STRINGS ${MANUAL_PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Horatell ${VERSION}\"")
    message(FATAL_ERROR "the manual page is not of ${VERSION}: ${title}")
endif()
