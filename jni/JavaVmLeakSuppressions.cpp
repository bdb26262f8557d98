// The Java VM lives until the process ends (a VM cannot be destroyed and started again), so the
// leak checker of sanitizer builds would report the VM's own allocations at exit: its heap and the
// inflater it reads the class jar with (zlib, whose frames carry no caller). Only those are waived;
// the same pictures are loaded leak-checked by the start-up tests, which run without a VM.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libz.so\n";
}
