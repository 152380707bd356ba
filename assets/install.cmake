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
# The disks hold stand-ins, not programs (pc/program_file.h): every user's disk runs the
# programs as installed now, also after an upgrade.
include(GNUInstallDirs)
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
