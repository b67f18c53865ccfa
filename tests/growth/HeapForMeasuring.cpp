// The growth check compares what readings cost, and a reading's first touch of a page of memory
// costs more than most of what it computes (a fault of some 10 us on a virtual machine). The
// sanitizer's heap normally keeps freed blocks back (its quarantine, to find their reuse) and
// gives free pages back to the system now and then: a reading would then find its memory ready
// or not by what the readings before it did. Here freed memory is reused at once and kept, so
// that every reading after the first of its size finds its memory ready. The other suites keep
// the quarantine, and find the reuse of freed memory.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:"
           "allocator_release_to_os_interval_ms=-1";
}
#endif
#endif
