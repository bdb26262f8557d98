// What the sanitizers' leak check waives for the launcher: the Java VM's lifelong allocations (its heap
// and the zlib inflater it reads the class jar with, as in the bridge tests) and the session bus that
// SDL opens once for the window and input layers and keeps until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libz.so\nleak:libdbus-1.so\n";
}
