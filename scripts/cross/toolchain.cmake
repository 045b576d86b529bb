# Builds for a Debian multiarch target with Debian's cross compiler, and runs what it built
# under qemu-user. Set TUVIK_CROSS_TRIPLE (aarch64-linux-gnu or arm-linux-gnueabihf).
set(CMAKE_SYSTEM_NAME Linux)
if(NOT TUVIK_CROSS_TRIPLE)
  set(TUVIK_CROSS_TRIPLE $ENV{TUVIK_CROSS_TRIPLE})
endif()
# try_compile projects read the toolchain again; they need the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TUVIK_CROSS_TRIPLE)
if(TUVIK_CROSS_TRIPLE STREQUAL "aarch64-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(qemu qemu-aarch64)
elseif(TUVIK_CROSS_TRIPLE STREQUAL "arm-linux-gnueabihf")
  set(CMAKE_SYSTEM_PROCESSOR armv7l)
  set(qemu qemu-arm)
else()
  message(FATAL_ERROR "TUVIK_CROSS_TRIPLE must be aarch64-linux-gnu or arm-linux-gnueabihf")
endif()

set(CMAKE_C_COMPILER ${TUVIK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TUVIK_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TUVIK_CROSS_TRIPLE})

# Multiarch: the target's libraries and headers sit in the host's /usr beside its own, so
# only the target's pkg-config files may answer.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TUVIK_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The target's dynamic loader and libraries are installed in the multiarch places, where
# qemu finds them without a prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
