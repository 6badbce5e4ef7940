#pragma once
// Orders a queued call to the UI thread with the thread that posted it, for ThreadSanitizer.
//
// A call queued with QMetaObject::invokeMethod travels through Qt's event queue, whose lock lives
// inside QtCore. Qt is not built with the sanitizer, so it cannot see that everything the posting
// thread wrote before the call is visible when the call runs, nor that the call has finished when
// Qt drops it on either thread; it reports the captured values as races. A TQueuedHandOff captured
// by the call says so: made on the posting thread, Arrive() first thing in the call, Leave() last,
// and its destruction wherever Qt drops the call. Outside ThreadSanitizer builds it does nothing.

#if defined(__SANITIZE_THREAD__)
#define MEVRANO_TSAN_HAND_OFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MEVRANO_TSAN_HAND_OFF 1
#endif
#endif

#ifdef MEVRANO_TSAN_HAND_OFF
extern "C" void __tsan_acquire(void* Addr);
extern "C" void __tsan_release(void* Addr);
#endif

class TQueuedHandOff {
 public:
  TQueuedHandOff() { Release(); }
  TQueuedHandOff(const TQueuedHandOff&) { Release(); }
  TQueuedHandOff(TQueuedHandOff&&) noexcept { Release(); }
  TQueuedHandOff& operator=(const TQueuedHandOff&) = delete;
  ~TQueuedHandOff() { Acquire(); }

  void Arrive() const { Acquire(); }
  void Leave() const { Release(); }

 private:
  // One channel for every queued call, as Qt's queue has one lock.
  static inline char Channel = 0;
#ifdef MEVRANO_TSAN_HAND_OFF
  static void Acquire() { __tsan_acquire(&Channel); }
  static void Release() { __tsan_release(&Channel); }
#else
  static void Acquire() {}
  static void Release() {}
#endif
};
