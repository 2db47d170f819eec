// Preloaded (LD_PRELOAD) into every process of the sanitizer run of the suite: dlclose
// leaves each library mapped.
//
// When a test process ends, closing its X display makes Mesa unload its driver before
// LeakSanitizer looks at the heap; the driver's own allocations then point into a library
// that is gone and show as "<unknown module>", where no suppression can name them and no
// one can tell them from ours. Kept mapped, they carry the driver's name, and the
// suppressions list (lsan_suppressions.txt) names only such third-party libraries.
//
// It is loaded into programs built without the sanitizers too (the shell, xdotool,
// ImageMagick), so it is built without them and needs nothing but libc.
extern "C" int dlclose(void*) { return 0; }
