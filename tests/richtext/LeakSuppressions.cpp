// LeakSanitizer reads these when the tests run under it; a build without it never calls
// this function. fontconfig keeps its configuration until FcFini, which Qt never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
