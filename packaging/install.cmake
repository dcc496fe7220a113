# Installs the manual page, the bash completion and the AppStream metadata (the binary, the
# desktop entry and the icon are installed beside the targets); FD_PACKAGE adds the Debian
# package's documentation files and the CPack settings.
option(FD_PACKAGE "Configure the Debian package (scripts/package)" OFF)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(FD_MAN_GZ "${CMAKE_BINARY_DIR}/firewall-defence.6.gz")
add_custom_command(OUTPUT "${FD_MAN_GZ}"
  COMMAND "${GZIP_EXECUTABLE}" -9nc "${CMAKE_SOURCE_DIR}/packaging/firewall-defence.6" > "${FD_MAN_GZ}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/firewall-defence.6"
  COMMENT "Compressing the manual page")
add_custom_target(fd_manual ALL DEPENDS "${FD_MAN_GZ}")

install(FILES "${FD_MAN_GZ}" DESTINATION share/man/man6)
install(FILES "${FD_METAINFO}" DESTINATION share/metainfo)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/firewall-defence.bash-completion"
  DESTINATION share/bash-completion/completions RENAME firewall-defence)

find_program(APPSTREAMCLI_EXECUTABLE appstreamcli)
if(APPSTREAMCLI_EXECUTABLE)
  # Warnings are allowed (the ID is not a reverse domain name until the project has one).
  add_test(NAME metainfo_validates
    COMMAND sh -c "out=$(\"$0\" validate --no-net \"$1\" 2>&1); echo \"$out\"; case \"$out\" in *Validation*) ;; *) exit 1 ;; esac; ! echo \"$out\" | grep -q '^E:'"
            "${APPSTREAMCLI_EXECUTABLE}" "${FD_METAINFO}")
endif()
find_program(DESKTOP_FILE_VALIDATE_EXECUTABLE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE_EXECUTABLE)
  add_test(NAME desktop_entry_validates
    COMMAND "${DESKTOP_FILE_VALIDATE_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/packaging/firewall-defence.desktop")
endif()

if(FD_PACKAGE)
  include("${CMAKE_SOURCE_DIR}/packaging/cpack.cmake")
endif()
