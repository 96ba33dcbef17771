# The test files of the POSIX twins' own habits, with why each cannot run
# on Windows: not built there, each is one skipped test of the suite that
# prints its reason (ctest lists them as "Skipped" at the end).
set(KSRK_POSIX_ONLY_REASONS
  "src/platform/dos_path_test.cc|case-insensitive lookup and slashes of POSIX paths, which on Windows the file system does both itself"
  "src/platform/file_test.cc|open file description locks, fifos, devices and hard links of POSIX, checked through poll and fork"
  "src/platform/process_end_test.cc|SIGINT, SIGTERM, SIGHUP and the alarm (Ctrl-C on Windows comes from the console)"
  "src/platform/terminal_test.cc|pseudo-terminals and termios"
  "src/console/painter_test.cc|pseudo-terminals and termios"
  "src/app/live_terminal_test.cc|pseudo-terminals and signals sent to a forked run"
  "src/bulletin/template_processor_test.cc|the file size limit (RLIMIT_FSIZE) and a tmpfs that fills"
  "testing/faults_test.cc|a full tmpfs, SIGTERM, fifos, devices and POSIX locks taken by forked nodes"
  "testing/publish_test.cc|previews on a pseudo-terminal and waitpid"
  "testing/linux_habits_test.cc|the habits of a Linux shell: pseudo-terminals, SIGPIPE, locale and file modes")
foreach(entry IN LISTS KSRK_POSIX_ONLY_REASONS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 reason)
  list(APPEND KSRK_POSIX_ONLY_TESTS ${PROJECT_SOURCE_DIR}/${file})
  get_filename_component(name "${file}" NAME_WE)
  add_test(NAME PosixOnly.${name}
           COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${file}: ${reason}")
  set_tests_properties(PosixOnly.${name} PROPERTIES
                       SKIP_REGULAR_EXPRESSION "SKIPPED:")
endforeach()
