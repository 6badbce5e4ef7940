// FFmpeg's libraries are not built with ThreadSanitizer. Their decoding threads hand frames and
// buffers to one another through atomics the sanitizer cannot see, so it takes FFmpeg's own
// hand-offs (a buffer made on a decoding thread, freed by the caller) for races. Reports whose
// stacks run through those libraries are left out; races in our own code still show.
// Weak, so that another test helper with a fuller list takes precedence without a clash.
#if defined(__SANITIZE_THREAD__)
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
  return "race:libavcodec.so\n"
         "race:libavutil.so\n"
         "race:libavformat.so\n"
         "race:libswscale.so\n"
         "race:libswresample.so\n";
}
#endif
