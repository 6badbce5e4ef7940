#include "engine/PlayerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {
// SDL counts its subsystem initialisations; the lock keeps two players from racing through
// SDL's own (unlocked) bookkeeping.
std::mutex GSdlLock;

bool AcquireSdlAudio(std::string& Error) {
  std::lock_guard<std::mutex> L(GSdlLock);
  // SDL would otherwise take SIGINT and SIGTERM for its own quit event, which nobody here reads:
  // the program could no longer be ended by a logout or a kill. Set each time: SDL_Quit forgets
  // hints.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Error = SDL_GetError();
    return false;
  }
  return true;
}

void ReleaseSdlAudio() {
  std::lock_guard<std::mutex> L(GSdlLock);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The engine is SDL's only user: when the last player lets go, SDL's remaining global state
  // (hints, thread-local storage) goes too, and the next player starts afresh.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int64_t MicrosecondsSince(std::chrono::steady_clock::time_point T) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - T)
      .count();
}
}  // namespace

TPlayerAudio::~TPlayerAudio() { Close(); }

bool TPlayerAudio::Open(int SampleRate, int Channels, std::string& Error) {
  Close();
  if (!AcquireSdlAudio(Error)) return false;
  FSdlAcquired = true;

  SDL_AudioSpec Want{};
  SDL_AudioSpec Have{};
  Want.freq = SampleRate > 0 ? SampleRate : 44100;
  Want.format = AUDIO_S16SYS;
  Want.channels = static_cast<Uint8>(std::clamp(Channels, 1, 2));
  // About 30 callbacks a second, a power of two as SDL prefers.
  int Samples = 512;
  while (Samples * 2 <= Want.freq / 30) Samples *= 2;
  Want.samples = static_cast<Uint16>(Samples);
  Want.callback = &TPlayerAudio::Callback;
  Want.userdata = this;
  {
    std::lock_guard<std::mutex> L(GSdlLock);
    FDevice =
        SDL_OpenAudioDevice(nullptr, 0, &Want, &Have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  }
  if (FDevice == 0) {
    FDeviceError = SDL_GetError();
    FSilent = true;
    FRate = Want.freq;
    FChannels = Want.channels;
  } else {
    FRate = Have.freq;
    FChannels = Have.channels;
  }
  std::lock_guard<std::mutex> L(FLock);
  // One second of sound; the player keeps it about half full.
  FRing.assign(static_cast<size_t>(FRate) * BytesPerSample(), 0);
  FRead = FFill = 0;
  FPlayedAt = std::chrono::steady_clock::now();
  return true;
}

void TPlayerAudio::Start() {
  if (FDevice) SDL_PauseAudioDevice(FDevice, 0);
  std::lock_guard<std::mutex> L(FLock);
  FStarted = true;
  FSilentAt = std::chrono::steady_clock::now();
}

void TPlayerAudio::Close() {
  if (FDevice) {
    // Waits for a running callback to return, so the ring can go afterwards.
    std::lock_guard<std::mutex> L(GSdlLock);
    SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
  }
  if (FSdlAcquired) {
    ReleaseSdlAudio();
    FSdlAcquired = false;
    // SDL keeps its error text per thread; the play thread ends soon and SDL does not free
    // what it kept for a thread it did not create.
    SDL_TLSCleanup();
  }
  FSilent = FStarted = false;
}

void TPlayerAudio::PlaySilently() {
  if (!FSilent || !FStarted || FRate <= 0) return;
  const auto Now = std::chrono::steady_clock::now();
  if (FPaused.load()) {
    FSilentAt = Now;
    return;
  }
  // Whole samples only; the remainder of the time is kept for the next call.
  const int64_t Samples = MicrosecondsSince(FSilentAt) * FRate / 1000000;
  if (Samples <= 0) return;
  FSilentAt += std::chrono::microseconds(Samples * 1000000 / FRate);
  const size_t Bytes = static_cast<size_t>(Samples) * BytesPerSample();
  FPlayedPts = FReadPts;
  const size_t Taken = std::min(Bytes, FFill);
  FPlayedUs = BytesToUs(Taken);
  // As if a device had been handed these samples just long enough ago to have played them.
  FPlayedAt = Now - std::chrono::microseconds(FPlayedUs);
  FRead = (FRead + Taken) % FRing.size();
  FFill -= Taken;
  FReadPts += FPlayedUs;
}

int64_t TPlayerAudio::BytesToUs(size_t Bytes) const {
  if (FRate <= 0 || FChannels <= 0) return 0;
  return static_cast<int64_t>(Bytes / BytesPerSample()) * 1000000 / FRate;
}

bool TPlayerAudio::Push(const uint8_t* Data, size_t Bytes, int64_t Pts) {
  std::lock_guard<std::mutex> L(FLock);
  if (Bytes > FRing.size() - FFill) return false;
  if (FFill == 0) FReadPts = Pts;
  size_t Write = (FRead + FFill) % FRing.size();
  size_t First = std::min(Bytes, FRing.size() - Write);
  std::memcpy(FRing.data() + Write, Data, First);
  std::memcpy(FRing.data(), Data + First, Bytes - First);
  FFill += Bytes;
  return true;
}

int64_t TPlayerAudio::Buffered() {
  std::lock_guard<std::mutex> L(FLock);
  PlaySilently();
  return BytesToUs(FFill);
}

void TPlayerAudio::Flush(int64_t Pts) {
  std::lock_guard<std::mutex> L(FLock);
  FRead = FFill = 0;
  FReadPts = FPlayedPts = Pts;
  FPlayedUs = 0;
  FPlayedAt = FSilentAt = std::chrono::steady_clock::now();
}

int64_t TPlayerAudio::Clock() {
  std::lock_guard<std::mutex> L(FLock);
  PlaySilently();
  // The device plays what the last callback handed over in real time; between callbacks the
  // clock moves on with the wall clock, up to the end of that piece.
  return FPlayedPts + std::clamp<int64_t>(MicrosecondsSince(FPlayedAt), 0, FPlayedUs);
}

bool TPlayerAudio::Drained() {
  std::lock_guard<std::mutex> L(FLock);
  PlaySilently();
  return FFill == 0 && MicrosecondsSince(FPlayedAt) >= FPlayedUs;
}

void TPlayerAudio::Callback(void* User, uint8_t* Stream, int Len) {
  static_cast<TPlayerAudio*>(User)->Fill(Stream, Len);
}

void TPlayerAudio::Fill(uint8_t* Stream, int Len) {
  std::memset(Stream, 0, static_cast<size_t>(Len));
  std::lock_guard<std::mutex> L(FLock);
  size_t Take = FPaused.load() ? 0 : std::min(static_cast<size_t>(Len), FFill);
  Take -= Take % BytesPerSample();
  FPlayedPts = FReadPts;
  FPlayedUs = BytesToUs(Take);
  FPlayedAt = std::chrono::steady_clock::now();
  if (Take == 0) return;

  const int Volume = std::clamp(FVolume.load(), 0, SDL_MIX_MAXVOLUME);
  const bool Silent = FMute.load() || Volume == 0;
  size_t Done = 0;
  while (Done < Take) {
    size_t Piece = std::min(Take - Done, FRing.size() - FRead);
    if (!Silent) {
      if (Volume == SDL_MIX_MAXVOLUME)
        std::memcpy(Stream + Done, FRing.data() + FRead, Piece);
      else
        SDL_MixAudioFormat(Stream + Done, FRing.data() + FRead, AUDIO_S16SYS,
                           static_cast<Uint32>(Piece), Volume);
    }
    FRead = (FRead + Piece) % FRing.size();
    Done += Piece;
  }
  FFill -= Take;
  FReadPts += FPlayedUs;
}
