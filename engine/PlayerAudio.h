#pragma once
// The player's sound output: one SDL audio device per player (so two players never share or
// close each other's device), fed from a ring of 16-bit interleaved samples. The ring also keeps
// the audio clock: the media time of the sample the device is playing now.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TPlayerAudio {
 public:
  TPlayerAudio() = default;
  ~TPlayerAudio();
  TPlayerAudio(const TPlayerAudio&) = delete;
  TPlayerAudio& operator=(const TPlayerAudio&) = delete;

  // Initialises SDL's audio (counted, shared by all players) and opens a device of its own, paused.
  // The device may choose another rate or channel count; Rate() and Channels() tell. False leaves
  // SDL's reason in Error. When SDL works but gives no device (no sound card, or a driver with a
  // single device that another player holds), the output goes on silently at the real rate, so
  // the clock and the pictures still run; DeviceError() then tells why.
  bool Open(int SampleRate, int Channels, std::string& Error);
  const std::string& DeviceError() const { return FDeviceError; }
  // Lets the device run.
  void Start();
  void Close();

  int Rate() const { return FRate; }
  int Channels() const { return FChannels; }
  int BytesPerSample() const { return FChannels * 2; }

  // Appends Bytes of samples whose first sample is at Pts (microseconds), all or nothing: false
  // when the ring has no room for them yet. Pts only counts when the ring is empty; otherwise the
  // samples follow the ones before.
  bool Push(const uint8_t* Data, size_t Bytes, int64_t Pts);
  // Microseconds of sound waiting in the ring.
  int64_t Buffered();
  // Forgets the ring (after a seek); the clock stands at Pts until new samples play.
  void Flush(int64_t Pts);
  // Media time of what is audible now.
  int64_t Clock();
  // The ring is empty and the device has played all it was given.
  bool Drained();

  // While paused the device gets silence and the clock stands still.
  void SetPaused(bool Paused) { FPaused.store(Paused); }
  void SetVolume(int Volume) { FVolume.store(Volume); }
  void SetMute(bool Mute) { FMute.store(Mute); }

 private:
  static void Callback(void* User, uint8_t* Stream, int Len);
  void Fill(uint8_t* Stream, int Len);
  int64_t BytesToUs(size_t Bytes) const;
  // Without a device: takes what a device would have taken since the last call.
  void PlaySilently();

  uint32_t FDevice = 0;
  bool FSdlAcquired = false;
  bool FSilent = false;
  std::string FDeviceError;
  bool FStarted = false;
  std::chrono::steady_clock::time_point FSilentAt{};
  int FRate = 0;
  int FChannels = 0;

  mutable std::mutex FLock;
  std::vector<uint8_t> FRing;
  size_t FRead = 0;
  size_t FFill = 0;
  int64_t FReadPts = 0;  // media time of the sample at FRead
  // What the last callback handed over: from FPlayedPts on, FPlayedUs long, at FPlayedAt.
  int64_t FPlayedPts = 0;
  int64_t FPlayedUs = 0;
  std::chrono::steady_clock::time_point FPlayedAt{};

  std::atomic<bool> FPaused{false};
  std::atomic<int> FVolume{128};
  std::atomic<bool> FMute{false};
};
