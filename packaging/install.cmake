# Installs the manual page, the bash completion, the AppStream metadata and the licence
# (the binary, desktop entry and icon are installed beside the targets).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/firewall_defence.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/firewall-defence.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/firewall-defence.bash-completion
  DESTINATION share/bash-completion/completions RENAME firewall-defence)
