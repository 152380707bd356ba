# Installs the build into a fresh prefix and checks what a user gets: the programs in bin/ and
# lib/inkdesk/, the disks (with stand-ins, no programs) and the example settings in
# share/inkdesk/, the documents, man pages, completion, menu entries, icons, user units and the
# web service; then, as fresh users whose home is a scratch folder, that the installed panel
# makes the user's C: on its first run and says so once, that the installed installer installs
# onto a fresh user's C: and the panel it installed starts, that nothing under the prefix is
# written, and inkctl with its man page.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P check.cmake
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(share ${prefix}/share/inkdesk)
# The web service and its settings, inside the prefix, where the build has the web front-end.
file(STRINGS ${BUILD}/CMakeCache.txt with_web REGEX "^INK_WITH_WEB:BOOL=ON$")
set(web_service)
if(with_web)
  set(web_service lib/systemd/system/inkdesk-web.service etc/inkdesk/service/inkdesk/inkpc.ini)
endif()
foreach(f bin/inkdesk bin/inkinst bin/tessasim bin/inkctl lib/inkdesk/pkunzjr
          share/inkdesk/inkpc.example.ini share/inkdesk/disk/C/CONFIG.SYS
          share/inkdesk/disk/C/AUTOEXEC.BAT share/inkdesk/disk/C/QX2740/inkdesk
          share/inkdesk/disk/C/QX2740/inkdesk.cfg share/inkdesk/disk/C/QX2740/inkdesk.hlp
          share/inkdesk/disk/C/QX2740/SAMPLE.TXT share/inkdesk/disk/C/QX2740/PORTLINK.SYS
          share/inkdesk/disk/C/QX2740/orvlogo.bmp share/inkdesk/disk/A/inkinst
          share/inkdesk/disk/A/pkunzjr share/inkdesk/disk/A/inkdesk.zip
          share/inkdesk/disk/A/dos-read.me share/man/man1/inkdesk.1.gz share/man/man1/inkinst.1.gz
          share/man/man1/inkctl.1.gz share/man/man1/tessasim.1.gz share/man/man1/pkunzjr.1.gz
          share/bash-completion/completions/inkctl share/doc/inkdesk/README.md
          share/doc/inkdesk/LICENSE share/doc/inkdesk/dos-read.me share/doc/inkdesk/docs/settings.md
          share/doc/inkdesk/docs/automation.md share/doc/inkdesk/docs/panel.md
          share/doc/inkdesk/tests/goldens/mainwin.png share/doc/inkdesk/copyright
          share/doc/inkdesk/changelog.Debian.gz share/applications/inkdesk.desktop
          share/applications/inkinst.desktop share/icons/hicolor/scalable/apps/inkdesk.svg
          share/icons/hicolor/scalable/apps/inkinst.svg lib/systemd/user/tessasim.socket
          lib/systemd/user/tessasim.service ${web_service})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}\n${out}")
  endif()
endforeach()
# No host program on the disks: a user's copy of one would outlive an upgrade.
file(GLOB_RECURSE on_disks ${share}/disk/*)
foreach(f ${on_disks})
  file(READ ${f} head LIMIT 4 HEX)
  if(head STREQUAL "7f454c46")
    message(FATAL_ERROR "a host program on an installed disk: ${f}")
  endif()
endforeach()
# The menu entries are valid, and the service starts the installed daemon.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/inkdesk.desktop
                          ${prefix}/share/applications/inkinst.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
  endif()
endif()
file(STRINGS ${prefix}/lib/systemd/user/tessasim.service exec REGEX "^ExecStart=")
file(STRINGS ${BUILD}/CMakeCache.txt bindir REGEX "^CMAKE_INSTALL_PREFIX:")
string(REGEX REPLACE "^[^=]*=" "" bindir "${bindir}")
if(NOT exec MATCHES "^ExecStart=${bindir}/bin/tessasim ")
  message(FATAL_ERROR "tessasim.service starts another program: ${exec}")
endif()
file(GLOB_RECURSE installed_before LIST_DIRECTORIES true ${prefix}/*)

# Runs an installed program as the fresh user `home`, headless with the script given; the user's
# own settings ask for the simulated printer. Leaves the status, stderr and trace in the caller.
function(run_as home program script)
  set(config ${home}/.config/inkdesk)
  file(MAKE_DIRECTORY ${config})
  file(WRITE ${config}/script.txt "${script}")
  file(WRITE ${config}/inkpc.ini
       "[display]\nfrontend = headless\n[input]\nscript = script.txt\n[trace]\nfile = trace.txt\n"
       "[lpt1]\nendpoint = sim\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=INKPC_CONFIG --unset=XDG_DATA_HOME
                          --unset=XDG_CONFIG_HOME --unset=XDG_STATE_HOME HOME=${home}
                          ${prefix}/bin/${program} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(trace "")
  if(EXISTS ${config}/trace.txt)
    file(READ ${config}/trace.txt trace)
    file(REMOVE ${config}/trace.txt)
  endif()
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(trace "${trace}" PARENT_SCOPE)
endfunction()

# Ends the test with what the last run left.
function(fail what)
  message(FATAL_ERROR "${what}: status ${rc}\nstdout: ${out}\nstderr: ${err}\ntrace:\n${trace}")
endfunction()

# --help answers on the terminal and touches nothing.
set(user ${WORK}/user)
run_as(${user} inkdesk "" --help)
if(NOT (rc EQUAL 0 AND out MATCHES "^Usage: inkdesk" AND NOT EXISTS ${user}/.local))
  fail("inkdesk --help")
endif()
run_as(${user} inkinst "" --version)
if(NOT (rc EQUAL 0 AND out MATCHES "^inkinst [0-9]+\\.[0-9]+\\.[0-9]+\n$" AND NOT EXISTS ${user}/.local))
  fail("inkinst --version")
endif()

# The first run makes the user's C: as the installer leaves it, says so once, and the panel runs
# from its folder there.
set(c ${user}/.local/share/inkdesk/C)
run_as(${user} inkdesk "key Alt-X\n")
if(NOT (rc EQUAL 0 AND trace MATCHES "^0 start C:\\\\QX2740\\\\INKDESK\n" AND trace MATCHES " exit 0\n$"
       AND err STREQUAL "inkdesk: made your emulated hard disk C: in ${c}, as the installer leaves it\n"
       AND EXISTS ${c}/CONFIG.SYS AND EXISTS ${c}/QX2740/inkdesk.hlp))
  fail("the installed panel's first run")
endif()
run_as(${user} inkdesk "key Alt-X\n")
if(NOT (rc EQUAL 0 AND err STREQUAL "" AND trace MATCHES " exit 0\n$"))
  fail("the installed panel's second run")
endif()

# Another fresh user installs with the installer from A: (the installed disk) onto a C: with
# nothing installed; the panel it installed then starts from there.
set(other ${WORK}/other)
run_as(${other} inkinst "key Enter\nkey 1\nkey Enter\n")
if(NOT (rc EQUAL 0 AND trace MATCHES "^0 start A:\\\\INKINST\n" AND trace MATCHES " exit 0\n$"
       AND EXISTS ${other}/.local/share/inkdesk/C/QX2740/INKDESK))
  fail("the installed installer")
endif()
run_as(${other} inkdesk "key Alt-X\n")
if(NOT (rc EQUAL 0 AND trace MATCHES "^0 start C:\\\\QX2740\\\\INKDESK\n" AND err STREQUAL ""))
  fail("the panel the installer installed")
endif()

file(GLOB_RECURSE installed_after LIST_DIRECTORIES true ${prefix}/*)
if(NOT installed_after STREQUAL installed_before)
  message(FATAL_ERROR "the runs wrote under the prefix:\n${installed_after}")
endif()

# inkctl asks the simulated printer the settings ask for for its status.
file(WRITE ${WORK}/inkpc.ini "[clock]\nmode = virtual\n[lpt1]\nendpoint = sim\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env INKPC_CONFIG=${WORK}/inkpc.ini HOME=${WORK}/home
                        ${prefix}/bin/inkctl status
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Status: +Printer is Ready \\(0\\)")
  message(FATAL_ERROR "the installed inkctl: status ${rc}\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
