# Stages what a user gets, in the build folder:
#   stage/disk/C/            an emulated hard disk as the installer leaves it: CONFIG.SYS loads
#                            C:\QX2740\PORTLINK.SYS, AUTOEXEC.BAT has the panel on the PATH
#   stage/disk/C/QX2740/     the panel with its data files, the driver, and inkpc.ini (the
#                            emulated PC's settings, which tools/run-panel names with --config)
#   stage/disk/A/            the distribution disk: the installer inkinst (once it is built),
#                            the unzip tool pkunzjr, the panel's archive inkdesk.zip, dos-read.me,
#                            and inkpc.ini, which mounts this folder as the removable drive A:
#                            and stage/disk/C as C:
#   stage/printer-output/    what the simulated printer prints
# and, for `cmake --install`, the disks of an installed tree, which hold no host program:
#   install-disk/            stand-ins for the panel, the installer and the unzip tool (the
#                            emulated PC starts the installed program of the name in their
#                            place: pc/program_file.h), and the archive inkdesk.zip with the
#                            panel's stand-in
set(STAGE ${CMAKE_BINARY_DIR}/stage)
set(PANEL_DIR ${STAGE}/disk/C/QX2740)
set(DISK_A ${STAGE}/disk/A)
set(A ${CMAKE_SOURCE_DIR}/assets)
set(stage_files
  ${A}/panel/inkdesk.hlp ${A}/panel/SAMPLE.TXT ${A}/panel/PORTLINK.SYS ${A}/orvlogo.bmp)
if(TARGET inkdesk AND TARGET pkunzjr)
  # The panel's archive: the panel, its data files, the settings with their defaults, the driver.
  find_program(ZIP_TOOL zip REQUIRED)
  set(zip_files ${stage_files} ${A}/installer/inkdesk.cfg)
  add_custom_command(OUTPUT ${DISK_A}/inkdesk.zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DISK_A}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${DISK_A}/inkdesk.zip
    COMMAND ${ZIP_TOOL} -q -X -j ${DISK_A}/inkdesk.zip $<TARGET_FILE:inkdesk> ${zip_files}
    DEPENDS inkdesk ${zip_files}
    COMMENT "Packing the panel's archive for the distribution disk")
  set(disk_a_files ${A}/installer/dos-read.me ${A}/disk/A/inkpc.ini)
  # The installer joins the disk once its program exists.
  set(inkinst_copy)
  set(inkinst_dep)
  if(TARGET inkinst)
    set(inkinst_copy COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:inkinst>
                     ${DISK_A}/)
    set(inkinst_dep inkinst)
  endif()
  # The installed tree's disks: stand-ins where the stage has the programs.
  set(INSTALL_DISK ${CMAKE_BINARY_DIR}/install-disk)
  foreach(program inkdesk inkinst pkunzjr)
    file(WRITE ${INSTALL_DISK}/stand-ins/${program}
         "This file stands for the installed program ${program}, which the emulated PC starts in its place.\r\n")
  endforeach()
  add_custom_command(OUTPUT ${INSTALL_DISK}/inkdesk.zip
    COMMAND ${CMAKE_COMMAND} -E rm -f ${INSTALL_DISK}/inkdesk.zip
    COMMAND ${ZIP_TOOL} -q -X -j ${INSTALL_DISK}/inkdesk.zip ${INSTALL_DISK}/stand-ins/inkdesk
            ${zip_files}
    DEPENDS ${zip_files}
    COMMENT "Packing the installed distribution disk's archive")
  add_custom_target(install-disk ALL DEPENDS ${INSTALL_DISK}/inkdesk.zip)
  add_custom_target(stage ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PANEL_DIR} ${STAGE}/printer-output
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${A}/disk/CONFIG.SYS ${A}/disk/AUTOEXEC.BAT
            ${STAGE}/disk/C/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${stage_files} ${PANEL_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${A}/disk/inkpc.ini ${PANEL_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:inkdesk> ${PANEL_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${disk_a_files} $<TARGET_FILE:pkunzjr>
            ${DISK_A}/
    ${inkinst_copy}
    DEPENDS inkdesk pkunzjr ${inkinst_dep} ${stage_files} ${A}/disk/CONFIG.SYS
            ${A}/disk/AUTOEXEC.BAT ${A}/disk/inkpc.ini ${disk_a_files} ${DISK_A}/inkdesk.zip
    COMMENT "Staging the emulated hard disk and the distribution disk")
endif()
