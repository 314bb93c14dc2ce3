// The sanitizer runtimes ask the program for their settings, so a test run by hand behaves as it does under ctest.

extern "C" const char* __ubsan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "print_stacktrace=1";
}
