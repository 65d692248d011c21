# A cross build takes what runs on the build machine from a native build of the same tree: the content pack and
# the tools that made it (the content test runs them again), the sample catalogue and its server, and the
# runner cases' checker. ./test builds them there first.
set(GLIMMEROVA_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "A native build of this tree whose content pack, content tools, catalogue server and runner checker a cross build uses")
set(native ${GLIMMEROVA_NATIVE_BUILD_DIR})
set(native_tools content/content_pictures content/content_sounds content/content_manifest
    catalogue/catalogue-server tests/runner/runner_check)
foreach(tool ${native_tools} content-pack/manifest.json catalogue-sample)
  if(NOT EXISTS ${native}/${tool})
    message(FATAL_ERROR "A cross build needs ${native}/${tool} from a native build: build it first with\n"
                        "  cmake --build ${native} --target content_pack catalogue-server runner_check\n"
                        "or point GLIMMEROVA_NATIVE_BUILD_DIR at another native build")
  endif()
endforeach()
foreach(tool ${native_tools})
  get_filename_component(name ${tool} NAME)
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${native}/${tool})
endforeach()
set(GLIMMEROVA_CONTENT_PACK_DIR ${native}/content-pack)
set(GLIMMEROVA_CATALOGUE_SAMPLE_DIR ${native}/catalogue-sample CACHE INTERNAL "The sample catalogue folder")
find_file(CONTENT_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_file(CONTENT_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)
include(${CMAKE_SOURCE_DIR}/content/ContentTest.cmake)
