# What the Linux cross builds share (included by toolchain-aarch64.cmake and
# toolchain-armhf.cmake after they set KSRK_CROSS_TRIPLE, KSRK_CROSS_QEMU and
# CMAKE_SYSTEM_PROCESSOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KSRK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KSRK_CROSS_TRIPLE}-g++)

# Headers and libraries of the target: the cross compiler's own in
# /usr/<triple>, and Debian's multiarch packages of that architecture
# (found by the compiler in /usr/include/<triple> and /usr/lib/<triple>).
set(CMAKE_FIND_ROOT_PATH /usr/${KSRK_CROSS_TRIPLE})
set(CMAKE_LIBRARY_ARCHITECTURE ${KSRK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The tests and the build's own tools run under qemu-user. -L makes the
# cross compiler's loader and libraries those of the guest; with the
# architecture's libc6 installed for multiarch that loader would otherwise
# take the multiarch libc of another build, with which fork() hangs, so the
# guest's library path is pinned to the cross compiler's /lib.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${KSRK_CROSS_QEMU} -L /usr/${KSRK_CROSS_TRIPLE} -E LD_LIBRARY_PATH=/lib)
