# The Debian package, with CPack's DEB generator from the install rules (tools/package builds it
# from a Release build of its own: `cpack -G DEB` in that build). Its version is project()'s,
# its architecture dpkg's, its library dependencies dpkg-shlibdeps's. Debian's own files go to
# share/doc/inkdesk: copyright (in Debian's machine-readable format, from LICENSE and the fonts'
# licences) and changelog.Debian.gz (from assets/debian/changelog, whose latest entry must be
# this release).
set(D ${CMAKE_SOURCE_DIR}/assets/debian)
set(F ${CMAKE_SOURCE_DIR}/assets/fonts)
set(INK_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${D}/copyright.in ${D}/changelog ${CMAKE_SOURCE_DIR}/LICENSE ${F}/LICENSE-OFL.txt)

# A licence text as a paragraph of the copyright file: each line indented, blank lines as " .".
function(ink_licence_paragraph name file first_line last_line out)
  file(STRINGS ${file} lines)
  set(text "License: ${name}\n")
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "${first_line}")
      set(inside TRUE)
    endif()
    if(inside)
      if(line STREQUAL "")
        string(APPEND text " .\n")
      else()
        string(APPEND text " ${line}\n")
      endif()
    endif()
    if(inside AND last_line AND line MATCHES "${last_line}")
      break()
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${D}/copyright.in copyright)
ink_licence_paragraph(Expat ${CMAKE_SOURCE_DIR}/LICENSE "^Permission is hereby granted"
                      "DEALINGS IN THE SOFTWARE\\.$" expat)
ink_licence_paragraph(OFL-1.1 ${F}/LICENSE-OFL.txt "^SIL OPEN FONT LICENSE Version 1.1" "" ofl)
file(CONFIGURE OUTPUT ${INK_PACKAGE_DIR}/copyright CONTENT "${copyright}${expat}\n${ofl}" @ONLY)

file(STRINGS ${D}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^inkdesk \\(${PROJECT_VERSION}\\) ")
  message(WARNING "assets/debian/changelog has no entry for ${PROJECT_VERSION} at its top: "
                  "tools/package refuses to build the package until it has")
endif()
find_program(GZIP_TOOL gzip REQUIRED)
add_custom_command(OUTPUT ${INK_PACKAGE_DIR}/changelog.Debian.gz
  COMMAND ${GZIP_TOOL} -9n -c ${D}/changelog > ${INK_PACKAGE_DIR}/changelog.Debian.gz
  DEPENDS ${D}/changelog
  COMMENT "Packing changelog.Debian.gz")
add_custom_target(debian-docs ALL DEPENDS ${INK_PACKAGE_DIR}/changelog.Debian.gz)
install(FILES ${INK_PACKAGE_DIR}/copyright ${INK_PACKAGE_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inkdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The inkdesk developers")
set(CPACK_PACKAGE_CONTACT "The inkdesk developers <inkdesk@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "control panel for the Color Tessavolen 2740 colour ink-jet printer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The remote control panel inkdesk shows the printer's status and ink levels,
changes its settings and starts its maintenance jobs over the printer's reverse
channel. It runs, with its installer inkinst, in a window of its own on an
emulated PC with the DOS, BIOS and drivers it was written for; each user gets
an emulated hard disk of their own.

The package also holds inkctl, the same printer link from the command line for
scripts and monitoring (with a monitoring plugin's check), and tessasim, a
simulated printer to try them on, with a systemd user socket. A system service
(inkdesk-web, not enabled by the install) shows the panel to browsers, with the
printer's status as JSON and Prometheus metrics.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the install rules put in the configuration folder is the administrator's: dpkg keeps
# their changes on an upgrade.
get_property(conffiles GLOBAL PROPERTY INK_CONFFILES)
if(conffiles)
  list(JOIN conffiles "\n" conffiles)
  file(CONFIGURE OUTPUT ${INK_PACKAGE_DIR}/conffiles CONTENT "${conffiles}\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${INK_PACKAGE_DIR}/conffiles)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${INK_PACKAGE_DIR})
include(CPack)
