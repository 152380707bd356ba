# What `cmake --install <build> --prefix <p>` puts where, in the layout of the file-system
# hierarchy a package follows; nothing under <p> is written at run time:
#   <p>/bin/inkdesk, inkinst, tessasim      the programs a user runs (inkctl: ctl/)
#   <p>/lib/inkdesk/pkunzjr                 the unzip tool, a program only the emulated DOS starts
#   <p>/share/inkdesk/disk/C/               the model of a user's C: as the installer leaves it,
#                                           which a first run copies to $XDG_DATA_HOME/inkdesk/C:
#                                           CONFIG.SYS, AUTOEXEC.BAT, QX2740/ (the panel's
#                                           stand-in, inkdesk.cfg, the data files, the driver)
#   <p>/share/inkdesk/disk/A/               the distribution disk, drive A: of the built-in
#                                           settings (write-protected): stand-ins for the
#                                           installer and the unzip tool, inkdesk.zip, dos-read.me
#   <p>/share/inkdesk/inkpc.example.ini     every machine setting, with its default
#   <p>/share/doc/inkdesk/                  README.md, LICENSE, dos-read.me, and beside the
#                                           read-me what it links to: docs/, bench/README.md,
#                                           fuzz/README.md, its picture (and Debian's copyright
#                                           and changelog: package.cmake)
#   <p>/share/man/man1/, <p>/share/bash-completion/completions/inkctl   tools/manpage
#   <p>/share/applications/, <p>/share/icons/hicolor/scalable/apps/   the panel's and the
#                                           installer's menu entries and icons
#   <p>/lib/systemd/user/tessasim.socket, tessasim.service   the simulated printer as a user
#                                           service, started on its socket's first connection
#   <p>/lib/systemd/system/inkdesk-web.service   the panel for browsers as a system service,
#                                           with its settings <sysconfdir>/inkdesk/service/
#                                           inkdesk/inkpc.ini (/etc/... for the prefix /usr)
# The disks hold stand-ins, not programs (pc/program_file.h): every user's disk runs the
# programs as installed now, also after an upgrade.
set(INK_SHARE ${CMAKE_INSTALL_DATADIR}/inkdesk)

if(TARGET inkdesk)
  install(TARGETS inkdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT DESTINATION ${INK_SHARE}/disk/C)
  install(FILES ${stage_files} ${A}/installer/inkdesk.cfg ${INSTALL_DISK}/stand-ins/inkdesk
          DESTINATION ${INK_SHARE}/disk/C/QX2740)
endif()
if(TARGET inkinst AND TARGET pkunzjr AND TARGET stage)
  install(TARGETS inkinst RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS pkunzjr RUNTIME DESTINATION lib/inkdesk)
  install(FILES ${INSTALL_DISK}/stand-ins/inkinst ${INSTALL_DISK}/stand-ins/pkunzjr
                ${INSTALL_DISK}/inkdesk.zip ${A}/installer/dos-read.me
          DESTINATION ${INK_SHARE}/disk/A)
endif()
if(TARGET tessasim)
  install(TARGETS tessasim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${A}/inkpc.example.ini DESTINATION ${INK_SHARE})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${A}/installer/dos-read.me
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The documents keep the source tree's places, so that the read-me's links work where it is read.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md")
install(FILES ${CMAKE_SOURCE_DIR}/bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
install(FILES ${CMAKE_SOURCE_DIR}/fuzz/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/fuzz)
install(FILES ${CMAKE_SOURCE_DIR}/tests/goldens/mainwin.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/tests/goldens)
if(TARGET inkdesk)
  install(FILES ${A}/desktop/inkdesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${A}/desktop/inkdesk.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET inkinst)
  install(FILES ${A}/desktop/inkinst.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${A}/desktop/inkinst.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# User units live in lib/systemd/user whatever the library folder is called.
set(INK_USER_UNITS lib/systemd/user)
if(TARGET tessasim)
  set(INK_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
  configure_file(${A}/systemd/tessasim.service.in ${CMAKE_BINARY_DIR}/systemd/tessasim.service
                 @ONLY)
  install(FILES ${A}/systemd/tessasim.socket ${CMAKE_BINARY_DIR}/systemd/tessasim.service
          DESTINATION ${INK_USER_UNITS})
endif()
# The panel as a headless web service: its system unit, and the service's own machine settings
# in the configuration folder (/etc with the package's prefix /usr, a conffile there).
# Only the prefix /usr has its configuration outside it; any other stays inside its prefix.
if(TARGET inkdesk AND TARGET inkweb)
  set(INK_SYSCONFDIR ${CMAKE_INSTALL_FULL_SYSCONFDIR})
  configure_file(${A}/systemd/inkdesk-web.service.in
                 ${CMAKE_BINARY_DIR}/systemd/inkdesk-web.service @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/systemd/inkdesk-web.service DESTINATION lib/systemd/system)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(INK_SERVICE_SETTINGS /etc/inkdesk/service/inkdesk)
  else()
    set(INK_SERVICE_SETTINGS ${CMAKE_INSTALL_SYSCONFDIR}/inkdesk/service/inkdesk)
  endif()
  install(FILES ${A}/systemd/inkdesk-web.ini DESTINATION ${INK_SERVICE_SETTINGS}
          RENAME inkpc.ini)
  if(IS_ABSOLUTE ${INK_SERVICE_SETTINGS})
    set_property(GLOBAL APPEND PROPERTY INK_CONFFILES ${INK_SERVICE_SETTINGS}/inkpc.ini)
  endif()
endif()
