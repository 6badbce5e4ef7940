#pragma once
// Reports queued for the UI thread may run after their target is gone: a converter destroyed, a
// logger replaced, a playback stopped or followed by another. The target owns a TAliveToken and
// every report it queues carries a TAliveWatch of it; once the token is revoked (or gone), the
// watches say so and the reports do nothing.

#include <atomic>
#include <memory>
#include <utility>

class TAliveWatch {
 public:
  // A watch of nothing: never alive.
  TAliveWatch() = default;
  // Safe from any thread. A report checks it on the thread where its target is revoked (the
  // UI thread), so the target cannot go between the check and the use.
  bool Alive() const { return FAlive && FAlive->load(std::memory_order_acquire); }
  // Fn wrapped so that it runs only while the token stands.
  template <typename TFn>
  auto Guard(TFn Fn) const {
    return [Watch = *this, Fn = std::move(Fn)]() mutable {
      if (Watch.Alive()) Fn();
    };
  }

 private:
  friend class TAliveToken;
  explicit TAliveWatch(std::shared_ptr<const std::atomic<bool>> Alive) : FAlive(std::move(Alive)) {}
  std::shared_ptr<const std::atomic<bool>> FAlive;
};

class TAliveToken {
 public:
  TAliveToken() = default;
  ~TAliveToken() { Revoke(); }
  TAliveToken(const TAliveToken&) = delete;
  TAliveToken& operator=(const TAliveToken&) = delete;

  // Watch and Revoke are safe from any thread; Renew is not (call it where the watches are
  // handed out, or under the same lock).
  TAliveWatch Watch() const { return TAliveWatch(FAlive); }
  void Revoke() { FAlive->store(false, std::memory_order_release); }
  // Revokes every watch handed out so far and stands again for the ones handed out from now on.
  void Renew() {
    Revoke();
    FAlive = std::make_shared<std::atomic<bool>>(true);
  }
  bool Alive() const { return FAlive->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
};
