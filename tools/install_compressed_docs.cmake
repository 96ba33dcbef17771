# Run by `cmake --install` and by cpack (install(CODE) includes it), once the
# prefix being installed to is known: fills that prefix's paths into the
# manual page and the version into the package's changelog, compresses
# both as Debian wants (gzip -9n: no name, no time) and installs them. A
# package is staged under DESTDIR with its own prefix (/usr), so its manual
# page names /usr/share/ksrk, whatever prefix the build was configured with.
#
# Set before the include: KSRK_SOURCE_DIR, KSRK_WORK (a folder of the build
# tree), KSRK_VERSION, and the install folders KSRK_BINDIR, KSRK_DATADIR,
# KSRK_DOCDIR, KSRK_MANDIR relative to the prefix.

set(KSRK_BINARY "${CMAKE_INSTALL_PREFIX}/${KSRK_BINDIR}/ksrk")
set(KSRK_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${KSRK_DATADIR}/ksrk")
set(KSRK_DOC_DIR "${CMAKE_INSTALL_PREFIX}/${KSRK_DOCDIR}")
set(PROJECT_VERSION "${KSRK_VERSION}")
# One folder per destination, so that installs to two prefixes at once (a
# test's and a package's) do not write the same file.
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${KSRK_WORK}/${destination}")

# Configures source into work/name, compresses it to work/name.gz and
# installs that into folder (relative to the prefix) as installed_name.
function(install_compressed source name folder installed_name)
  configure_file("${source}" "${work}/${name}" @ONLY)
  execute_process(COMMAND gzip -9nf "${work}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${work}/${name}")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${folder}" TYPE FILE
       FILES "${work}/${name}.gz" RENAME "${installed_name}")
endfunction()

install_compressed("${KSRK_SOURCE_DIR}/ksrk.1.in" ksrk.1
                   "${KSRK_MANDIR}/man1" ksrk.1.gz)
install_compressed("${KSRK_SOURCE_DIR}/packaging/changelog.in" changelog
                   "${KSRK_DOCDIR}" changelog.Debian.gz)
