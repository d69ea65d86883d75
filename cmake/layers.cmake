# One static library per layer, linked bottom-up: a layer links only the layer below it
# (and through it everything lower), never one above. The README's layout table says
# which folders each layer may include; tests/layers_test.cpp holds the sources to it.
#
#   platform -> core -> data -> gfx -> audio -> video -> ui -> game -> scene -> screens -> app
#
# `common` is header-only and sits beside the floor.

# lumovex_layer(<name> DIRS <folders under src/> [LINKS <libraries>])
function(lumovex_layer name)
  cmake_parse_arguments(LAYER "" "" "DIRS;LINKS" ${ARGN})
  set(files)
  foreach(dir ${LAYER_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_ITEM files ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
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
  target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
endfunction()

add_library(common INTERFACE)
target_include_directories(common INTERFACE ${CMAKE_SOURCE_DIR}/src)

lumovex_layer(platform DIRS platform LINKS common PkgConfig::SDL2 PkgConfig::X11 Threads::Threads)
lumovex_layer(core DIRS core LINKS platform)
lumovex_layer(data DIRS data LINKS core PkgConfig::TINYXML)
lumovex_layer(gfx DIRS gfx gfx/fonts LINKS data PkgConfig::SDL2IMAGE)
lumovex_layer(audio DIRS audio LINKS gfx PkgConfig::OPENAL PkgConfig::VORBIS)
lumovex_layer(video DIRS video LINKS audio PkgConfig::THEORA)
lumovex_layer(ui DIRS ui LINKS video)
lumovex_layer(game DIRS game LINKS ui)
lumovex_layer(scene DIRS scene scene/objects LINKS game)
lumovex_layer(screens DIRS screens LINKS scene)
lumovex_layer(app DIRS app LINKS screens)

add_executable(lumovex ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(lumovex PRIVATE ${LUMOVEX_WARNINGS})
target_link_libraries(lumovex PRIVATE app)
