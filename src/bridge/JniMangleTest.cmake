# cmake -DMANGLE_MODULE=<JniMangle.cmake> -P JniMangleTest.cmake
include(${MANGLE_MODULE})

function(expect_mangled class_path expected)
  glimmerova_jni_mangle("${class_path}" actual)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "\"${class_path}\" gives \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()

expect_mangled("com/glimmerova/game/GameBridge" "com_glimmerova_game_GameBridge")
expect_mangled("com/ex_ample/Host" "com_ex_1ample_Host")
expect_mangled("a;b[c" "a_2b_3c")
expect_mangled("pkg/Outer$Inner" "pkg_Outer_00024Inner")
expect_mangled("pkg/a.b" "pkg_a_0002eb")
# Two-, three- and four-byte UTF-8; the last as its UTF-16 surrogate pair.
expect_mangled("pé/ü" "p_000e9__000fc")
expect_mangled("x主y" "x_04e3by")
expect_mangled("q😀z" "q_0d83d_0de00z")
