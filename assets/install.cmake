# What `cmake --install <build> --prefix <p>` puts where a user looks for it:
#   <p>/bin/inkdesk               a link to the panel on the emulated hard disk below
#   <p>/bin/tessasim              the simulated printer's daemon
#   <p>/share/inkdesk/disk/C/     the emulated hard disk as the installer leaves it (as staged):
#                                 CONFIG.SYS, AUTOEXEC.BAT, and QX2740/ holding the panel, its
#                                 data files, the driver and inkpc.ini, the settings found beside
#                                 the panel (the link resolves to it, so its DOS folder is there)
#   <p>/share/inkdesk/printer-output/   what the simulated printer prints
#   <p>/share/inkdesk/inkpc.example.ini every machine setting, with its default
# The installer and the unzip tool come with the distribution disk: <p>/share/inkdesk/disk/A/
# (inkinst, pkunzjr, inkdesk.zip, dos-read.me) with a link <p>/bin/inkinst beside inkdesk.
include(GNUInstallDirs)
set(INK_SHARE ${CMAKE_INSTALL_DATADIR}/inkdesk)
set(INK_PANEL_DIR ${INK_SHARE}/disk/C/QX2740)

if(TARGET inkdesk)
  install(TARGETS inkdesk RUNTIME DESTINATION ${INK_PANEL_DIR})
  install(FILES ${stage_files} ${A}/disk/inkpc.ini DESTINATION ${INK_PANEL_DIR})
  install(FILES ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT DESTINATION ${INK_SHARE}/disk/C)
  install(DIRECTORY DESTINATION ${INK_SHARE}/printer-output)
  # A relative link, so that the installed tree can be moved or copied whole.
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(exe \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${INK_PANEL_DIR}/$<TARGET_FILE_NAME:inkdesk>\")
    file(RELATIVE_PATH target \"\${bin}\" \"\${exe}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/inkdesk\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/inkdesk\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/inkdesk -> \${target}\")")
endif()
if(TARGET tessasim)
  install(TARGETS tessasim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${A}/inkpc.example.ini DESTINATION ${INK_SHARE})
