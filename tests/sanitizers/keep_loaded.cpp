// Preloaded into the program under test in the sanitized build only. The
// media library unloads its plugins when its instance is released, and so do
// we with the library itself; what they still hold at exit is then reported
// from "<unknown module>", which no suppression can name. Keeping every
// module mapped until the process ends lets LeakSanitizer name the module
// (tests/sanitizers/lsan.supp), and leaves our own code's leaks to be found.
extern "C" int dlclose(void*)
{
    return 0;
}
