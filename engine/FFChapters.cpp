#include "engine/FFChapters.h"

#include <algorithm>
#include <cstring>

#include "engine/FFOptions.h"
#include "engine/FFRaii.h"

bool TakesChapters(const AVFormatContext* Output) {
  if (!Output || !Output->oformat) return false;
  // The MP4 family writes them as a chapter track and Nero chapters; Matroska natively. Other
  // muxers (AVI, FLV, MPEG) have no place for them.
  static const char* const Muxers[] = {"mp4", "mov", "ipod", "matroska", "webm"};
  for (const char* Name : Muxers)
    if (strcmp(Output->oformat->name, Name) == 0) return true;
  return false;
}

int CopyChapters(const AVFormatContext* Input, AVFormatContext* Output, int64_t Shift, int64_t From,
                 int64_t To) {
  if (!Input || !TakesChapters(Output)) return 0;
  const int64_t Low = From == UnsetTime ? 0 : std::max<int64_t>(0, From);
  const int64_t High = To == UnsetTime ? INT64_MAX : To;
  int Copied = 0;
  for (unsigned I = 0; I < Input->nb_chapters; ++I) {
    const AVChapter* In = Input->chapters[I];
    const AVRational Us = {1, AV_TIME_BASE};
    const int64_t Start = av_rescale_q(In->start, In->time_base, Us) - Shift;
    const int64_t End = av_rescale_q(In->end, In->time_base, Us) - Shift;
    const int64_t OutStart = std::max(Start, Low);
    const int64_t OutEnd = std::min(End, High);
    if (OutEnd <= OutStart) continue;  // wholly outside the part the output holds
    auto* Out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!Out) break;
    Out->id = In->id;
    Out->time_base = Us;
    Out->start = OutStart;
    Out->end = OutEnd;
    av_dict_copy(&Out->metadata, In->metadata, 0);
    // The output context owns its chapters (avformat_free_context frees them).
    auto** Grown = static_cast<AVChapter**>(
        av_realloc_array(Output->chapters, Output->nb_chapters + 1, sizeof(AVChapter*)));
    if (!Grown) {
      av_dict_free(&Out->metadata);
      av_free(Out);
      break;
    }
    Output->chapters = Grown;
    Output->chapters[Output->nb_chapters++] = Out;
    ++Copied;
  }
  return Copied;
}
