# Installs the build into a fresh prefix and checks what a user gets: the programs in bin/, the
# emulated disk and the example settings in share/inkdesk/, and that the installed panel, started
# through its link in bin/, runs from its folder on that disk and ends normally.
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
          share/inkdesk/disk/C/QX2740/PORTLINK.SYS share/inkdesk/disk/C/QX2740/orvlogo.bmp)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}\n${out}")
  endif()
endforeach()
file(READ_SYMLINK ${prefix}/bin/inkdesk link)
if(NOT link STREQUAL "../share/inkdesk/disk/C/QX2740/inkdesk")
  message(FATAL_ERROR "bin/inkdesk links to ${link}")
endif()

file(WRITE ${WORK}/script.txt "key Alt-X\n")
file(WRITE ${WORK}/inkpc.ini
     "[display]\nfrontend = headless\n[input]\nscript = script.txt\n[trace]\nfile = trace.txt\n"
     "[drive.C]\npath = ${disk}\n[sim]\noutput = ${prefix}/share/inkdesk/printer-output\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env INKPC_CONFIG=${WORK}/inkpc.ini
                        ${prefix}/bin/inkdesk
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
file(READ ${WORK}/trace.txt trace)
if(NOT rc EQUAL 0 OR NOT trace MATCHES "^0 start C:\\\\QX2740\\\\INKDESK\n" OR
   NOT trace MATCHES " exit 0\n$")
  message(FATAL_ERROR "the installed panel: status ${rc}\n${out}\ntrace:\n${trace}")
endif()
file(REMOVE_RECURSE ${WORK})
