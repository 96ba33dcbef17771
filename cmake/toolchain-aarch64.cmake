# 64-bit ARM Linux (arm64: a Raspberry Pi 3, 4 or 5 under a 64-bit Debian or
# Raspberry Pi OS), with Debian's cross compiler g++-aarch64-linux-gnu.
# The programs run here through qemu-user (qemu-aarch64) with the cross
# compiler's libraries; the GoogleTest and libfaketime of the tests are
# Debian's multiarch packages (libgtest-dev:arm64, libfaketime:arm64).
set(KSRK_CROSS_TRIPLE aarch64-linux-gnu)
set(KSRK_CROSS_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
# The architecture of the Debian package (cpack -G DEB) of this build.
set(KSRK_DEBIAN_ARCHITECTURE arm64)
