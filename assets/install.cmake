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

# A relative link in bin/ to a program installed in `dir`, so that the installed tree can be
# moved or copied whole.
function(ink_install_link target dir)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(exe \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>\")
    file(RELATIVE_PATH rel \"\${bin}\" \"\${exe}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${target}\")
    file(CREATE_LINK \"\${rel}\" \"\${bin}/${target}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${target} -> \${rel}\")")
endfunction()

if(TARGET inkdesk)
  install(TARGETS inkdesk RUNTIME DESTINATION ${INK_PANEL_DIR})
  install(FILES ${stage_files} ${A}/disk/inkpc.ini DESTINATION ${INK_PANEL_DIR})
  install(FILES ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT DESTINATION ${INK_SHARE}/disk/C)
  install(DIRECTORY DESTINATION ${INK_SHARE}/printer-output)
  ink_install_link(inkdesk ${INK_PANEL_DIR})
endif()
if(TARGET inkinst AND TARGET pkunzjr AND TARGET stage)
  install(TARGETS inkinst pkunzjr RUNTIME DESTINATION ${INK_SHARE}/disk/A)
  install(FILES ${DISK_A}/inkdesk.zip ${disk_a_files} DESTINATION ${INK_SHARE}/disk/A)
  ink_install_link(inkinst ${INK_SHARE}/disk/A)
endif()
if(TARGET tessasim)
  install(TARGETS tessasim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${A}/inkpc.example.ini DESTINATION ${INK_SHARE})
