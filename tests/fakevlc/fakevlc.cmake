# Stand-ins for the media library. Each variant is a folder holding
# libvlccore.so.9 and libvlc.so.5, the way an installed VLC lays them out; all
# but "full" lack chosen entry points. Tests (and anything linking fakevlc_dirs)
# get the folders as FAKEVLC_FULL_DIR, FAKEVLC_NO_MUTE_DIR, FAKEVLC_NO_SEVERAL_DIR
# and FAKEVLC_NO_XWINDOW_DIR, and a build dependency on the libraries.
if(NOT (UNIX AND NOT APPLE))
  return()
endif()

set(FAKEVLC_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FAKEVLC_ROOT ${CMAKE_CURRENT_BINARY_DIR}/fakevlc)

add_library(fakevlc_dirs INTERFACE)

# fakevlc_variant(<variant> <DIR macro> [entry points to leave out...])
function(fakevlc_variant variant macro)
  set(dir ${FAKEVLC_ROOT}/${variant})

  add_library(fakevlccore_${variant} SHARED ${FAKEVLC_SOURCE_DIR}/fakevlccore.cpp)
  add_library(fakevlc_${variant} SHARED ${FAKEVLC_SOURCE_DIR}/fakevlc.cpp)
  set_target_properties(fakevlccore_${variant} fakevlc_${variant} PROPERTIES AUTOMOC OFF)
  # Exact file names and no soname: the loader must never mistake a fake for
  # the installed library when a program asks for that by its plain name.
  set_target_properties(fakevlccore_${variant} PROPERTIES
    OUTPUT_NAME vlccore PREFIX lib SUFFIX .so.9 NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${dir})
  set_target_properties(fakevlc_${variant} PROPERTIES
    OUTPUT_NAME vlc PREFIX lib SUFFIX .so.5 NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${dir})
  target_link_libraries(fakevlc_${variant} PRIVATE ${CMAKE_DL_LIBS})
  foreach(name IN LISTS ARGN)
    target_compile_definitions(fakevlc_${variant} PRIVATE FAKEVLC_OMIT_${name})
  endforeach()

  target_compile_definitions(fakevlc_dirs INTERFACE ${macro}="${dir}")
  add_dependencies(fakevlc_dirs fakevlccore_${variant} fakevlc_${variant})
endfunction()

fakevlc_variant(full FAKEVLC_FULL_DIR)
fakevlc_variant(no_mute FAKEVLC_NO_MUTE_DIR libvlc_audio_set_mute)
fakevlc_variant(no_several FAKEVLC_NO_SEVERAL_DIR
  libvlc_media_new_location libvlc_video_set_key_input libvlc_audio_set_volume)
fakevlc_variant(no_xwindow FAKEVLC_NO_XWINDOW_DIR libvlc_media_player_set_xwindow)

quorvane_test(tst_vlcbinding SOURCES ${FAKEVLC_SOURCE_DIR}/tst_vlcbinding.cpp LINK quorvane_player fakevlc_dirs)
