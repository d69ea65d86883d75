# The asset tree is staged beside the binary: start-up makes the program's folder the
# current directory and looks everything up under "assets/" there. Text assets are
# copied; binary assets are generated into the staged tree by our tools.
file(GLOB_RECURSE LUMOVEX_ASSET_SOURCES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
set(LUMOVEX_STAGED_ASSETS)
foreach(rel ${LUMOVEX_ASSET_SOURCES})
  set(out ${CMAKE_BINARY_DIR}/assets/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${rel} VERBATIM)
  list(APPEND LUMOVEX_STAGED_ASSETS ${out})
endforeach()
add_custom_target(stage_assets ALL DEPENDS ${LUMOVEX_STAGED_ASSETS})
add_dependencies(lumovex stage_assets)

# Generated binary assets.
get_property(asset_targets GLOBAL PROPERTY LUMOVEX_ASSET_TARGETS)
foreach(t ${asset_targets})
  add_dependencies(stage_assets ${t})
endforeach()
