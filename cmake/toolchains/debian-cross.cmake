# A cross build with Debian's cross compiler for `cross_triplet` and that architecture's multiarch libraries
# (scripts/bootstrap ARCH installs both); the tests run under qemu-user's `cross_qemu`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_triplet})
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu})
# The build machine's own .pc files would hand out its libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${cross_triplet}/pkgconfig:/usr/share/pkgconfig)
