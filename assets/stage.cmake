# Stages what a user gets, in the build folder:
#   stage/disk/C/            an emulated hard disk as the installer leaves it: CONFIG.SYS loads
#                            C:\QX2740\PORTLINK.SYS, AUTOEXEC.BAT has the panel on the PATH
#   stage/disk/C/QX2740/     the panel with its data files, the driver, and inkpc.ini (the
#                            emulated PC's settings, found beside the executable)
#   stage/printer-output/    what the simulated printer prints
set(STAGE ${CMAKE_BINARY_DIR}/stage)
set(PANEL_DIR ${STAGE}/disk/C/QX2740)
set(A ${CMAKE_SOURCE_DIR}/assets)
set(stage_files
  ${A}/panel/inkdesk.hlp ${A}/panel/SAMPLE.TXT ${A}/panel/PORTLINK.SYS ${A}/orvlogo.bmp)
if(TARGET inkdesk)
  add_custom_target(stage ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PANEL_DIR} ${STAGE}/printer-output
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT
            ${STAGE}/disk/C/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${stage_files} ${PANEL_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${A}/disk/inkpc.ini ${PANEL_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:inkdesk> ${PANEL_DIR}/
    DEPENDS inkdesk ${stage_files} ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT ${A}/disk/inkpc.ini
    COMMENT "Staging the emulated hard disk")
endif()
