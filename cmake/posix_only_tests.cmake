# The test files of the POSIX twins' own habits, with why each cannot run
# on Windows: not built there, each of their tests is one skipped test of
# the suite that prints its reason (ctest lists them as "Skipped" at the
# end). Single tests that meet a POSIX-only fault in a file that runs on
# Windows skip themselves with GTEST_SKIP() and their reason.
set(KSRK_POSIX_ONLY_REASONS
  "src/platform/dos_path_test.cc|case-insensitive lookup and slashes of POSIX paths, which on Windows the file system does both itself"
  "src/platform/file_test.cc|open file description locks, fifos, devices and hard links of POSIX, checked through poll and fork"
  "src/platform/process_end_test.cc|SIGINT, SIGTERM, SIGHUP and the alarm (Ctrl-C on Windows comes from the console)"
  "src/platform/terminal_test.cc|pseudo-terminals and termios"
  "src/console/painter_test.cc|pseudo-terminals and termios"
  "src/app/live_terminal_test.cc|pseudo-terminals and signals sent to a forked run"
  "testing/faults_test.cc|a full tmpfs, SIGTERM, fifos, devices and POSIX locks taken by forked nodes"
  "testing/crash_soak_test.cc|runs killed with SIGKILL, started with fork and execve"
  "testing/publish_test.cc|previews on a pseudo-terminal and waitpid")
foreach(entry IN LISTS KSRK_POSIX_ONLY_REASONS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 reason)
  list(APPEND KSRK_POSIX_ONLY_TESTS ${PROJECT_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/${file})
  # Each test of the file is one skipped entry, so that the suite's count
  # of skipped tests is the count of tests that did not run.
  file(READ ${PROJECT_SOURCE_DIR}/${file} text)
  string(REGEX MATCHALL "\nTEST(_F)?\\([A-Za-z0-9_]+,[ \n]*[A-Za-z0-9_]+"
         heads "${text}")
  foreach(head IN LISTS heads)
    string(REGEX REPLACE "^\nTEST(_F)?\\(([A-Za-z0-9_]+),[ \n]*" "\\2."
           name "${head}")
    add_test(NAME PosixOnly.${name}
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${file}: ${reason}")
    set_tests_properties(PosixOnly.${name} PROPERTIES
                         SKIP_REGULAR_EXPRESSION "SKIPPED:"
                         LABELS "skipped on Windows: ${reason}")
  endforeach()
endforeach()

# Single tests of files that run on Windows, which pin a POSIX answer: left
# out of the discovery there (KSRK_POSIX_ONLY_FILTER) and listed as skipped
# with their reasons as above.
set(KSRK_POSIX_ONLY_CASES
  "OpenerTest.WithSharingEachKindHeedsAndTakesTheLockItsUseNeeds|POSIX locks: there a write lock leaves opens without a lock alone, a Windows share mode keeps every other handle out"
  "OpenerTest.OpensOnceAnotherOpenLetsGo|POSIX locks, as above"
  "OpenerTest.WithoutSharingNoLockIsTakenOrHeeded|POSIX locks, as above"
  "OpenerTest.WithoutSharingARecordFileMustBeWritable|POSIX file modes (chmod), which Windows does not heed"
  "FailingReadsTest.AFailedRecordReadIsTheFilesReadingError|a file whose reads fail part way (/proc/self/mem)"
  "FailingReadsTest.AFailedEndOfFileTestEndsThePassAsAnIoFailure|a file whose reads fail part way (/proc/self/mem)"
  "TemplateProcessorTest.FailedEndOfTemplateTestEndsTheRunAsAnIoFailure|a file whose reads fail part way (/proc/self/mem)"
  "FileErrorDiagnostic.NamesTheHostFileAndTheCause|POSIX host paths: Windows keeps the backslashes of a DOS path and knows its drive letters itself"
  "ListCheckTest.Findings|POSIX host paths, as above"
  "LinuxHabitsTest.FileErrorsNameTheHostFileOnStandardError|POSIX host paths, as above"
  "LinuxHabitsTest.ALockHeldByAnotherProcessIsNamedWithTheAttempts|POSIX host paths, as above (the Windows form of the lock is in windows_nodes_win32_test.cc)"
  "CheckMode.FindingsGoToStandardOutputAndNothingIsWritten|POSIX host paths, as above"
  "CheckMode.TildesResolveWithKsAndMinusM|POSIX host paths, as above"
  "CheckMode.AFileThatCannotBeReadIsNamedOnStandardError|POSIX host paths, as above"
  "OneCommand.TheSameFailureReadsTheSameInTheRunAndInJson|a standard output on /dev/full"
  "OneCommand.AFullStandardOutputIsAFailedWriteInEveryMode|a standard output on /dev/full"
  "SampleBbsTest.LastThirtyDaysOfTheSampleUnderAFrozenClock|libfaketime does not reach a program that a wine process starts"
  "BulletinRun.WindowsCountTheLastDaysUpToToday|libfaketime does not reach a program that a wine process starts"
  "InstallPutsFilesInPlace|the layout of a POSIX install (the Windows build is packaged as a ZIP)"
  "SampleTargetWritesItsBulletins|the sample target runs on the build machine's own ksrk"
  "DebianPackage|a Debian package is no Windows package")
set(KSRK_POSIX_ONLY_FILTER "")
foreach(entry IN LISTS KSRK_POSIX_ONLY_CASES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 reason)
  if(name MATCHES "\\.")
    list(APPEND KSRK_POSIX_ONLY_FILTER ${name})
  endif()
  add_test(NAME PosixOnly.${name}
           COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${name}: ${reason}")
  set_tests_properties(PosixOnly.${name} PROPERTIES
                       SKIP_REGULAR_EXPRESSION "SKIPPED:"
                       LABELS "skipped on Windows: ${reason}")
endforeach()
list(JOIN KSRK_POSIX_ONLY_FILTER ":" KSRK_POSIX_ONLY_FILTER)
set(KSRK_POSIX_ONLY_FILTER "-${KSRK_POSIX_ONLY_FILTER}")
