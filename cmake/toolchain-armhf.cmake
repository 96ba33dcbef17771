# 32-bit ARM Linux with hardware floating point (armhf: a Raspberry Pi under
# a 32-bit Debian or Raspberry Pi OS), with Debian's cross compiler
# g++-arm-linux-gnueabihf. The programs run here through qemu-user
# (qemu-arm) with the cross compiler's libraries; the GoogleTest and
# libfaketime of the tests are Debian's multiarch packages
# (libgtest-dev:armhf, libfaketime:armhf).
set(KSRK_CROSS_TRIPLE arm-linux-gnueabihf)
set(KSRK_CROSS_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
# The architecture of the Debian package (cpack -G DEB) of this build.
set(KSRK_DEBIAN_ARCHITECTURE armhf)
