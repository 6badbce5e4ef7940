// libx265 leaves one block of its own behind after every encoder is closed (FFmpeg's own command
// line shows the same leak), so LeakSanitizer would fail each test that writes HEVC. Leaks whose
// allocation runs through that library are left out; leaks in our code and FFmpeg's still show.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libx265.so\n";
}
#endif
