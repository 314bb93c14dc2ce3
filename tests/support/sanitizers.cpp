// The sanitizer runtimes ask the program for their settings, so a test run by hand behaves as it does under ctest.

extern "C" const char* __ubsan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "print_stacktrace=1";
}

/// A race fails its test where it happens, with both stacks of a deadlock.
extern "C" const char* __tsan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "halt_on_error=1:second_deadlock_stack=1";
}
