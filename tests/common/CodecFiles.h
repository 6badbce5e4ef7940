#pragma once
// The texts of the small codec files the test catalogues list: video/h264.xml (libx264 with two
// sizes, bit rates, frame rates, zooms and aspects) and audio/aac.xml (two bit rates and sample
// rates, mono or stereo).

extern const char* const TestH264CodecXml;
extern const char* const TestAacCodecXml;
