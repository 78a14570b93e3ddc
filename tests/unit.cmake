# Unit and widget tests of the program's own code.
quorvane_test(tst_channeltable SOURCES tst_channeltable.cpp LINK quorvane_channels)
quorvane_test(tst_rules SOURCES tst_rules.cpp ${PROJECT_SOURCE_DIR}/app/ClientLayout.cpp
              LINK quorvane_channels quorvane_player)
quorvane_test(tst_autohide SOURCES tst_autohide.cpp ${PROJECT_SOURCE_DIR}/app/SlideRules.cpp LINK Qt6::Core)
target_include_directories(tst_autohide PRIVATE ${PROJECT_SOURCE_DIR})
quorvane_test(tst_sendhttp SOURCES tst_sendhttp.cpp LINK quorvane_channels Qt6::GuiPrivate)
quorvane_test(tst_pincheck SOURCES tst_pincheck.cpp LINK quorvane_pin)
quorvane_test(tst_channellist SOURCES tst_channellist.cpp LINK quorvane_app)
quorvane_test(tst_listitems SOURCES tst_listitems.cpp LINK quorvane_app)
quorvane_test(tst_mainwindow SOURCES tst_mainwindow.cpp LINK quorvane_app)
quorvane_test(tst_language SOURCES tst_language.cpp LINK quorvane_app)
# The fake media libraries are built for Linux (fakevlc/fakevlc.cmake).
if(UNIX AND NOT APPLE)
  quorvane_test(tst_player SOURCES tst_player.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_signal SOURCES tst_signal.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_playerinit SOURCES tst_playerinit.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_docking SOURCES tst_docking.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_pindialog SOURCES tst_pindialog.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_skins SOURCES tst_skins.cpp LINK quorvane_app fakevlc_dirs)
  quorvane_test(tst_tvkeys SOURCES tst_tvkeys.cpp LINK quorvane_app fakevlc_dirs)
  # Both put a media library into the "units" folder beside the test programs.
  set_tests_properties(tst_vlcbinding tst_playerinit PROPERTIES RESOURCE_LOCK units_folder)
  # Its start-up's failed first load goes on to that folder.
  set_tests_properties(tst_skins PROPERTIES RESOURCE_LOCK units_folder)
endif()
add_executable(tst_demoservice tst_demoservice.cpp)
target_link_libraries(tst_demoservice PRIVATE quorvane_demo quorvane_channels Qt6::Test)
add_test(NAME tst_demoservice COMMAND tst_demoservice)
quorvane_test(tst_guide SOURCES tst_guide.cpp LINK quorvane_channels quorvane_demo)
quorvane_test(tst_guidelines SOURCES tst_guidelines.cpp LINK quorvane_channels)
quorvane_test(tst_guidefetch SOURCES tst_guidefetch.cpp LINK quorvane_channels quorvane_demo)
# The command line, parsed and as the program answers it.
quorvane_test(tst_commandline SOURCES tst_commandline.cpp ${PROJECT_SOURCE_DIR}/app/CommandLine.cpp LINK Qt6::Core)
target_include_directories(tst_commandline PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tst_commandline PRIVATE QUORVANE_PROGRAM="$<TARGET_FILE:quorvane>"
                           QUORVANE_VERSION="${PROJECT_VERSION}")
add_dependencies(tst_commandline quorvane)
