# Dependencies point one way: app -> pin -> {player, channels} -> common.
add_test(NAME tst_layering
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/check-layering.cmake)
