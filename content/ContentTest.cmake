# The content test runs the tools again to check that their output is deterministic (a cross build's test runs
# the native build's tools, cmake/NativeTools.cmake).
function(content_configure_test)
  if(TARGET game_test_content)
    target_compile_definitions(game_test_content PRIVATE
      GLIMMEROVA_CONTENT_PICTURES_TOOL="$<TARGET_FILE:content_pictures>"
      GLIMMEROVA_CONTENT_SOUNDS_TOOL="$<TARGET_FILE:content_sounds>"
      GLIMMEROVA_CONTENT_MANIFEST_TOOL="$<TARGET_FILE:content_manifest>"
      GLIMMEROVA_CONTENT_FONT_REGULAR="${CONTENT_FONT_REGULAR}"
      GLIMMEROVA_CONTENT_FONT_BOLD="${CONTENT_FONT_BOLD}")
    get_target_property(imported content_pictures IMPORTED)
    if(NOT imported)
      add_dependencies(game_test_content content_pictures content_sounds content_manifest)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL content_configure_test)
