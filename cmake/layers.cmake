# One static library per layer; a lower layer never links a higher one.
#   engine  : application core, graphics, sound and video, windows, platform
#   game    : the colour-by-number game
#   screens : the game's windows
#   scene   : the scene engine and its objects
# The start-up wiring (entry, frame loop, shutdown) calls every layer and lives in
# lumovex_startup, which the executable and the tests link.

function(lumovex_layer name)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(STARTUP_SOURCES ${LUMOVEX_STARTUP_SOURCES})
  if(files)
    list(REMOVE_ITEM files ${STARTUP_SOURCES})
  endif()
  if(NOT files)
    set(stub ${CMAKE_BINARY_DIR}/layer_${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// layer ${name} has no sources yet\n")
    endif()
    set(files ${stub})
  endif()
  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${LUMOVEX_WARNINGS})
endfunction()

set(LUMOVEX_STARTUP_SOURCES
  ${CMAKE_SOURCE_DIR}/src/app/main.cpp
  ${CMAKE_SOURCE_DIR}/src/app/startup.cpp
  ${CMAKE_SOURCE_DIR}/src/app/frame_loop.cpp
  ${CMAKE_SOURCE_DIR}/src/app/startup_services.cpp)

lumovex_layer(engine app data common gfx gfx/fonts audio video ui platform)
target_link_libraries(engine PUBLIC
  PkgConfig::SDL2 PkgConfig::SDL2IMAGE PkgConfig::OPENAL PkgConfig::VORBIS
  PkgConfig::THEORA PkgConfig::TINYXML Threads::Threads)

lumovex_layer(game game)
target_link_libraries(game PUBLIC engine)

lumovex_layer(screens screens)
target_link_libraries(screens PUBLIC game engine)

lumovex_layer(scene scene scene/objects)
target_link_libraries(scene PUBLIC engine game)

add_library(lumovex_startup STATIC
  ${CMAKE_SOURCE_DIR}/src/app/startup.cpp
  ${CMAKE_SOURCE_DIR}/src/app/frame_loop.cpp
  ${CMAKE_SOURCE_DIR}/src/app/startup_services.cpp)
target_compile_options(lumovex_startup PRIVATE ${LUMOVEX_WARNINGS})
target_link_libraries(lumovex_startup PUBLIC screens scene game engine)

add_executable(lumovex ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(lumovex PRIVATE ${LUMOVEX_WARNINGS})
target_link_libraries(lumovex PRIVATE lumovex_startup)
