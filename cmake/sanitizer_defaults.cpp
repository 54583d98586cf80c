// Built into every program of the sanitizer build. The leak checker, when it stops the world at
// exit, walks each thread's dynamic TLS through its __tls_get_addr hook; with the GL driver's
// libraries loaded that walk reads a stale block and the checker crashes, turning a clean run
// into a failure. Without the hook the dynamic TLS is still scanned as a range of the thread.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
