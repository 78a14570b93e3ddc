# End-to-end tests: the real program on Xvfb with openbox, the demo service,
# ffmpeg streams. Labelled "e2e"; run them alone with `ctest -L e2e`.
set(QUORVANE_E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)

add_library(quorvane_e2e STATIC
  ${QUORVANE_E2E_DIR}/E2EHarness.cpp ${QUORVANE_E2E_DIR}/E2EHarness.h
  ${QUORVANE_E2E_DIR}/E2EInput.cpp
  ${QUORVANE_E2E_DIR}/E2EPixels.cpp
  ${QUORVANE_E2E_DIR}/E2EScreen.cpp
  ${QUORVANE_E2E_DIR}/E2EWindows.cpp)
target_link_libraries(quorvane_e2e PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Test)
target_include_directories(quorvane_e2e PUBLIC ${QUORVANE_E2E_DIR})
target_compile_definitions(quorvane_e2e PRIVATE
  QUORVANE_PROGRAM="$<TARGET_FILE:quorvane>"
  QUORVANE_DEMO_SERVICE="$<TARGET_FILE:quorvane-demo-service>"
  QUORVANE_E2E_ARTIFACTS="${CMAKE_CURRENT_BINARY_DIR}/e2e-artifacts")

# name: the test; WRAPPER: a command that runs the binary (e.g. in a network
# namespace); TIMEOUT: seconds.
function(quorvane_e2e_test name)
  cmake_parse_arguments(E2E "" "TIMEOUT" "WRAPPER" ${ARGN})
  add_executable(${name} ${QUORVANE_E2E_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE quorvane_e2e)
  # The binaries under test are run, not linked: build them first.
  add_dependencies(${name} quorvane quorvane-demo-service)
  add_test(NAME ${name} COMMAND ${E2E_WRAPPER} $<TARGET_FILE:${name}>)
  # One at a time: each brings up a display and streams, and the measured
  # times mean little when two of them share the processors.
  set_tests_properties(${name} PROPERTIES
    LABELS e2e
    TIMEOUT ${E2E_TIMEOUT}
    RESOURCE_LOCK quorvane_e2e
    SKIP_RETURN_CODE 77)
endfunction()

quorvane_e2e_test(tst_e2e_channellist TIMEOUT 180)
quorvane_e2e_test(tst_e2e_listinput TIMEOUT 120)
quorvane_e2e_test(tst_e2e_playback TIMEOUT 240 WRAPPER ${QUORVANE_E2E_DIR}/in-netns.sh)
quorvane_e2e_test(tst_e2e_pin TIMEOUT 240 WRAPPER ${QUORVANE_E2E_DIR}/in-netns.sh)
quorvane_e2e_test(tst_e2e_skins TIMEOUT 180)
quorvane_e2e_test(tst_e2e_keys TIMEOUT 180)
quorvane_e2e_test(tst_e2e_docking TIMEOUT 300 WRAPPER ${QUORVANE_E2E_DIR}/in-netns.sh)
quorvane_e2e_test(tst_e2e_guide TIMEOUT 180)
quorvane_e2e_test(tst_e2e_nosignal TIMEOUT 300 WRAPPER ${QUORVANE_E2E_DIR}/in-netns.sh)
target_compile_definitions(tst_e2e_nosignal PRIVATE QUORVANE_DEMO_SERVICE="$<TARGET_FILE:quorvane-demo-service>")
