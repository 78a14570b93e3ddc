# Installation and packaging checks, labelled "install" (`ctest -L install`).
# They install into temporary folders and build the package into one; nothing
# is installed on the machine itself.
set(QUORVANE_INSTALL_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/install)
set(QUORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

add_test(NAME install_desktop_files
  COMMAND ${QUORVANE_INSTALL_TEST_DIR}/check-desktop-files.sh
    ${QUORVANE_PACKAGING_DIR}/net.quorvane.Quorvane.desktop
    ${PROJECT_BINARY_DIR}/packaging/net.quorvane.Quorvane.metainfo.xml)
set_tests_properties(install_desktop_files PROPERTIES LABELS install TIMEOUT 60)

# The installed program in an X11 session and in a Wayland one (through
# XWayland). They and the package test install from the build folder, which
# records what it installed there, so they take turns.
foreach(session x11 wayland)
  add_test(NAME install_installed_program_${session}
    COMMAND ${QUORVANE_INSTALL_TEST_DIR}/installed-program.sh
      ${CMAKE_BINARY_DIR} $<TARGET_FILE:quorvane-demo-service> ${CMAKE_CURRENT_BINARY_DIR}/install-artifacts
      ${session})
  set_tests_properties(install_installed_program_${session} PROPERTIES
    LABELS "install;e2e" TIMEOUT 180 RESOURCE_LOCK "quorvane_e2e;quorvane_install")
endforeach()

add_test(NAME install_package COMMAND ${QUORVANE_INSTALL_TEST_DIR}/package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_package PROPERTIES LABELS install TIMEOUT 300 RESOURCE_LOCK quorvane_install)
