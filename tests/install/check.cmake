# Installs the build into a fresh prefix and checks what a user gets: the programs in bin/, the
# emulated disks and the example settings in share/inkdesk/, and that the installed panel and
# installer, started through their links in bin/, run from their folders on those disks and end
# normally; inkctl and its man page.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P check.cmake
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(disk ${prefix}/share/inkdesk/disk/C)
foreach(f bin/inkdesk bin/tessasim share/inkdesk/inkpc.example.ini share/inkdesk/printer-output
          share/inkdesk/disk/C/CONFIG.SYS share/inkdesk/disk/C/AUTOEXEC.BAT
          share/inkdesk/disk/C/QX2740/inkdesk share/inkdesk/disk/C/QX2740/inkpc.ini
          share/inkdesk/disk/C/QX2740/inkdesk.hlp share/inkdesk/disk/C/QX2740/SAMPLE.TXT
          share/inkdesk/disk/C/QX2740/PORTLINK.SYS share/inkdesk/disk/C/QX2740/orvlogo.bmp
          bin/inkinst share/inkdesk/disk/A/inkinst share/inkdesk/disk/A/pkunzjr
          share/inkdesk/disk/A/inkdesk.zip share/inkdesk/disk/A/dos-read.me
          share/inkdesk/disk/A/inkpc.ini bin/inkctl share/man/man1/inkctl.1)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}\n${out}")
  endif()
endforeach()
file(READ_SYMLINK ${prefix}/bin/inkdesk link)
if(NOT link STREQUAL "../share/inkdesk/disk/C/QX2740/inkdesk")
  message(FATAL_ERROR "bin/inkdesk links to ${link}")
endif()

# Runs an installed program through its link in bin/, headless with one key and the drives
# given, and checks that it started under its DOS name and ended normally.
function(run_installed what program key drives start)
  file(WRITE ${WORK}/script.txt "key ${key}\n")
  file(WRITE ${WORK}/inkpc.ini
       "[display]\nfrontend = headless\n[input]\nscript = script.txt\n[trace]\nfile = trace.txt\n"
       "${drives}[lpt1]\nendpoint = sim\n[sim]\noutput = ${prefix}/share/inkdesk/printer-output\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env INKPC_CONFIG=${WORK}/inkpc.ini HOME=${WORK}/home
                          ${prefix}/bin/${program}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
  file(READ ${WORK}/trace.txt trace)
  if(NOT rc EQUAL 0 OR NOT trace MATCHES "^0 start ${start}\n" OR NOT trace MATCHES " exit 0\n$")
    message(FATAL_ERROR "the installed ${what}: status ${rc}\n${out}\ntrace:\n${trace}")
  endif()
endfunction()

run_installed(panel inkdesk Alt-X "[drive.C]\npath = ${disk}\n" "C:\\\\QX2740\\\\INKDESK")
# The installer runs from its disk as A: and ends on Cancel.
set(floppy "[drive.A]\npath = ${prefix}/share/inkdesk/disk/A\nremovable = yes\n")
run_installed(installer inkinst c "${floppy}[drive.C]\npath = ${disk}\n" "A:\\\\INKINST")
# inkctl asks the simulated printer the settings ask for for its status.
file(WRITE ${WORK}/inkpc.ini "[clock]\nmode = virtual\n[lpt1]\nendpoint = sim\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env INKPC_CONFIG=${WORK}/inkpc.ini HOME=${WORK}/home
                        ${prefix}/bin/inkctl status
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Status: +Printer is Ready \\(0\\)")
  message(FATAL_ERROR "the installed inkctl: status ${rc}\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
