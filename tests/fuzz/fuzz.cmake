# The readers of the service's answers and of the guide under a fuzzer, and a measure of the
# memory that reading a long answer takes.

# bench_answermemory bytes|whole|framed [megabytes] [text]: see its source.
add_executable(bench_answermemory ${CMAKE_CURRENT_LIST_DIR}/answer_memory.cpp)
target_link_libraries(bench_answermemory PRIVATE quorvane_channels)

# scripts/fuzz builds and runs it in a build folder of its own, with clang.
option(QUORVANE_FUZZ "Build the libFuzzer target fuzz_answer (clang only)" OFF)
if(QUORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  # The pure rules alone, on Qt Core alone, instrumented.
  add_executable(fuzz_answer
    ${CMAKE_CURRENT_LIST_DIR}/fuzz_answer.cpp
    ${CMAKE_SOURCE_DIR}/channels/PlaylistAnswer.cpp
    ${CMAKE_SOURCE_DIR}/channels/mySys.cpp)
  target_include_directories(fuzz_answer PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_answer PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_answer PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_answer PRIVATE Qt6::Core)
  set_target_properties(fuzz_answer PROPERTIES AUTOMOC OFF)

  # The PIN answer reader and the guide reader read every input too (the
  # guide also gzip-compressed, by the demo service's writer).
  target_sources(fuzz_answer PRIVATE ${CMAKE_SOURCE_DIR}/pin/PinCheck.cpp
    ${CMAKE_SOURCE_DIR}/channels/Guide.cpp ${CMAKE_SOURCE_DIR}/channels/GuideReader.cpp
    ${CMAKE_SOURCE_DIR}/demo/DemoGuide.cpp)
  target_link_libraries(fuzz_answer PRIVATE ZLIB::ZLIB)
endif()
