# Installing Quorvane as a desktop program, and the Debian package made from
# that installation (scripts/package).
#
#   cmake --install build [--prefix DIR]                 the program and its desktop files
#   cmake --install build --component demo [--prefix D]  the demo service and scripts, on request
#
# The operator's service URL is compiled in from QUORVANE_SERVICE_URL, so a
# provider configures its own build (and package) with its own URL.

include(GNUInstallDirs)

set(QUORVANE_APP_ID net.quorvane.Quorvane)
set(QUORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QUORVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
# The defaults are placeholders (.invalid, example.org) that whoever builds a
# package for its subscribers replaces with its own.
set(QUORVANE_PACKAGE_MAINTAINER "The Quorvane developers <packages@quorvane.invalid>" CACHE STRING
    "Maintainer field of the Debian package: \"Name <address>\" of whoever builds it")
# A build folder configured when the default had no address keeps that
# default in its cache; it takes the new one.
if(QUORVANE_PACKAGE_MAINTAINER STREQUAL "Quorvane developers")
  set_property(CACHE QUORVANE_PACKAGE_MAINTAINER PROPERTY VALUE
               "The Quorvane developers <packages@quorvane.invalid>")
endif()
if(NOT QUORVANE_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(WARNING "QUORVANE_PACKAGE_MAINTAINER should read \"Name <address>\", not \"${QUORVANE_PACKAGE_MAINTAINER}\"")
endif()
set(QUORVANE_HOMEPAGE "https://quorvane.example.org/" CACHE STRING
    "Home page named by the package and the metainfo, ending in /; its screenshots/ folder holds the metainfo's screenshots")

# The metainfo names the home page, the manual page the service URL; both are
# filled in for this build. The manual page and the changelog go compressed,
# without a time stamp, so that a package is the same from build to build.
set(QUORVANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
configure_file(${QUORVANE_PACKAGING_DIR}/${QUORVANE_APP_ID}.metainfo.xml.in
               ${QUORVANE_GENERATED_DIR}/${QUORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${QUORVANE_PACKAGING_DIR}/quorvane.1.in ${QUORVANE_GENERATED_DIR}/quorvane.1 @ONLY)
function(quorvane_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()
quorvane_gzip(${QUORVANE_GENERATED_DIR}/quorvane.1 ${QUORVANE_GENERATED_DIR}/quorvane.1.gz)
quorvane_gzip(${QUORVANE_PACKAGING_DIR}/changelog ${QUORVANE_GENERATED_DIR}/changelog.gz)
add_custom_target(quorvane_docs ALL
  DEPENDS ${QUORVANE_GENERATED_DIR}/quorvane.1.gz ${QUORVANE_GENERATED_DIR}/changelog.gz)

# The program: what a default install and the package hold.
install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${QUORVANE_PACKAGING_DIR}/${QUORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${QUORVANE_GENERATED_DIR}/${QUORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${QUORVANE_GENERATED_DIR}/quorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${QUORVANE_PACKAGING_DIR}/copyright ${QUORVANE_GENERATED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane COMPONENT program)
foreach(size IN LISTS QUORVANE_ICON_SIZES)
  install(FILES ${QUORVANE_PACKAGING_DIR}/icons/quorvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quorvane.png COMPONENT program)
endforeach()
install(FILES ${QUORVANE_PACKAGING_DIR}/icons/quorvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)

# The demo pieces are for trying the program out and for its tests; a
# subscriber's machine needs none of them, so they come only when asked for.
install(TARGETS quorvane-demo-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT demo EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/demo/channels.json ${PROJECT_SOURCE_DIR}/demo/channel-file.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/demo COMPONENT demo EXCLUDE_FROM_ALL)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/demo/streams.sh ${PROJECT_SOURCE_DIR}/demo/make-icons.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/demo COMPONENT demo EXCLUDE_FROM_ALL)

# The Debian package: one package, the "program" component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TV client for the channels of an Internet provider")
# Lines of a Debian description are kept short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quorvane asks the provider's channel-list service for the channels, shows"
  "them in a list at the right edge of its window and plays the chosen"
  "channel's stream in that window with the VLC media library, straight from"
  "the provider's network or through an HTTP relay."
  ""
  "This build asks ${QUORVANE_SERVICE_URL} for its channels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# libvlc is loaded while the program runs, never linked, so no tool finds it:
# name it, the demuxers and decoders, and the X11 video output.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvlc5, vlc-plugin-base, vlc-plugin-video-output")
# The Qt libraries and the C++ runtime, with the versions that the binary
# needs, come from dpkg-shlibdeps; without it, name them plainly.
find_program(QUORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUORVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libqt6widgets6, libqt6network6, libqt6gui6, libqt6core6, libstdc++6, libc6")
endif()
include(CPack)
